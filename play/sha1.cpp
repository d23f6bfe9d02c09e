/*
 * Hashes a run of bytes with SHA-1 and spells a digest in hexadecimal. sha1Of feeds each whole
 * 64-byte block to Sha1::block straight from the input, then builds the padded end in a local
 * buffer and feeds that the same way. The blocks must go in order, as each is mixed into the words
 * of h that the ones before it left, and the digest is read from h after the last.
 */
#include "play/sha1.h"

#include <cstring>

namespace {

// `bits` must lie in 1 to 31: a 0 would shift right by 32, which is undefined for a 32-bit value.
std::uint32_t rotateLeft(std::uint32_t value, int bits) {
    return value << bits | value >> (32 - bits);
}

struct Sha1 {
    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

    void block(const std::uint8_t* bytes) {
        std::uint32_t w[80];
        for (int i = 0; i < 16; ++i) {
            w[i] = std::uint32_t{bytes[4 * i]} << 24 | std::uint32_t{bytes[4 * i + 1]} << 16 |
                   std::uint32_t{bytes[4 * i + 2]} << 8 | bytes[4 * i + 3];
        }
        for (int i = 16; i < 80; ++i) {
            w[i] = rotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        }
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f;
            std::uint32_t k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            const std::uint32_t next = rotateLeft(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = rotateLeft(b, 30);
            b = a;
            a = next;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
};

} // namespace

Sha1Digest sha1Of(const std::uint8_t* bytes, std::size_t size) {
    Sha1 sha;
    std::size_t done = 0;
    for (; size - done >= 64; done += 64) {
        sha.block(bytes + done);
    }
    // The last bytes, the 0x80 mark and the length in bits, in one block or two.
    std::uint8_t tail[128] = {};
    const std::size_t rest = size - done;
    if (rest != 0) {
        std::memcpy(tail, bytes + done, rest);
    }
    tail[rest] = 0x80;
    // The mark and the length need 9 bytes after the rest: 55 bytes left over just fill one block
    // (55 + 9 = 64), 56 need a second.
    const std::size_t tailSize = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    // Highest byte last to be written, so the length ends up big-endian: 3 input bytes are 24
    // bits, and tail[63] becomes 24.
    for (int i = 0; i < 8; ++i) {
        tail[tailSize - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    for (std::size_t offset = 0; offset < tailSize; offset += 64) {
        sha.block(tail + offset);
    }
    Sha1Digest digest{};
    for (int i = 0; i < 20; ++i) {
        // Each word gives four bytes, highest first: digest[5] is h[1] shifted right by 16.
        digest[i] = static_cast<std::uint8_t>(sha.h[i / 4] >> (24 - 8 * (i % 4)));
    }
    return digest;
}

std::string sha1Hex(const Sha1Digest& sha1) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : sha1) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}
