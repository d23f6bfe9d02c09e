// The one SHA-1 of every front end against published digests (FIPS 180-2's examples and the
// well-known pangram) and against messages of every length where the padding takes another
// shape: 55 bytes fill one block with the length, 56 push the length into a second block, 64
// fill a block exactly.

#include "play/sha1.h"
#include "tests/play/sha1_text.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

Sha1Digest digestOf(std::string_view text) {
    return sha1Of(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(Sha1, MatchesThePublishedDigests) {
    struct Case {
        std::string text;
        std::string_view sha1;
    };
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
        {std::string(1'000'000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(digestOf(c.text), sha1FromHex(c.sha1)) << c.text.substr(0, 20);
    }
}

TEST(Sha1, PadsEveryLengthAroundABlocksEnd) {
    struct Case {
        std::size_t length;
        std::string_view sha1;
    };
    constexpr Case cases[] = {
        {55, "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {56, "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
        {63, "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
        {64, "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
        {65, "11655326c708d70319be2610e8a57d9a5b959d3b"},
        {119, "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56"},
        {120, "f34c1488385346a55709ba056ddd08280dd4c6d6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(digestOf(std::string(c.length, 'a')), sha1FromHex(c.sha1)) << c.length;
    }
}

TEST(Sha1, SpellsADigestInLowerCaseHex) {
    EXPECT_EQ(sha1Hex(digestOf("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

} // namespace
