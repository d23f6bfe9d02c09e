/*
 * Parses an animated PNG held in memory into a palette and one list of palette entries per frame,
 * checking the format with gtest expectations on the way. readApng walks the chunks in file order:
 * a frame control opens a frame, and the image data after it is unpacked by inflateFrame into the
 * newest one. A failed check marks the running test but does not throw, so the Apng returned may
 * be incomplete.
 */
#include "tests/support/apng_reader.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <zlib.h>

namespace {

// PNG stores its numbers with the high byte first: 00 00 01 2C gives 300. The casts come before
// the shifts because a byte would otherwise be promoted to a signed int, which a shift by 24 can
// overflow.
std::uint32_t bigEndian(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}

std::uint16_t bigEndian16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] << 8 | at[1]);
}

// The picture's rows from the compressed frame data, without their filter bytes.
std::vector<std::uint8_t> inflateFrame(const std::vector<std::uint8_t>& packed, int width,
                                       int height) {
    // Each row is a filter byte and then one byte per pixel. A 4 x 2 picture has rows of 5 bytes,
    // 10 in all, and gets a buffer of 11.
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(width);
    // The spare byte lets data that is one byte too long show up as a wrong size; anything longer
    // makes uncompress fail.
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(height) + 1);
    uLongf size = static_cast<uLongf>(rows.size());
    // uncompress takes the buffer's capacity in `size` and replaces it with the number of bytes it
    // wrote.
    EXPECT_EQ(uncompress(rows.data(), &size, packed.data(), static_cast<uLong>(packed.size())),
              Z_OK);
    EXPECT_EQ(size, rowBytes * static_cast<std::size_t>(height)) << "the rows' size";
    std::vector<std::uint8_t> pixels;
    // Only rows that were inflated completely are copied, so short data gives fewer pixels instead
    // of rows of leftover zeros.
    for (int y = 0; y < height && (y + 1) * rowBytes <= size; ++y) {
        EXPECT_EQ(rows[y * rowBytes], 0) << "row " << y << "'s filter";
        pixels.insert(pixels.end(), rows.begin() + y * rowBytes + 1,
                      rows.begin() + (y + 1) * rowBytes);
    }
    return pixels;
}

} // namespace

std::uint64_t Apng::displayedFrames() const {
    std::uint64_t total = 0;
    for (const ApngFrame& frame : frames) {
        total += frame.delaySixtieths;
    }
    return total;
}

std::uint32_t Apng::colourAt(std::size_t frame, int x, int y) const {
    // at() throws for a frame, pixel or palette entry that does not exist, but it checks only the
    // combined index: x must be below the width, or the pixel comes from a later row.
    const std::uint8_t entry = frames.at(frame).pixels.at(static_cast<std::size_t>(y) * width + x);
    return palette.at(entry);
}

Apng readApng(const std::vector<std::uint8_t>& png) {
    Apng apng;
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || std::memcmp(png.data(), signature, 8) != 0) {
        ADD_FAILURE() << "no PNG signature";
        return apng;
    }
    std::uint32_t declaredFrames = 0;
    std::uint32_t sequence = 0;
    bool seenControl = false, seenPalette = false, ended = false;
    std::vector<std::string> order;
    // `at` stands at the start of a chunk. The 12 bytes are those around its data: length, type
    // and CRC, 4 each.
    for (std::size_t at = 8; at + 12 <= png.size() && !ended;) {
        const std::uint32_t length = bigEndian(&png[at]);
        if (at + 12 + length > png.size()) {
            ADD_FAILURE() << "a chunk runs past the file's end";
            break;
        }
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        const std::uint8_t* data = &png[at + 8];
        // The CRC covers the type and the data but not the length, hence 4 + length bytes from the
        // type on.
        EXPECT_EQ(bigEndian(data + length), crc32(0L, &png[at + 4], 4 + length)) << type;
        if (order.empty()) {
            EXPECT_EQ(type, "IHDR");
        }
        order.push_back(type);
        if (type == "IHDR") {
            apng.width = static_cast<int>(bigEndian(data));
            apng.height = static_cast<int>(bigEndian(data + 4));
            EXPECT_EQ(data[8], 8) << "bit depth";
            EXPECT_EQ(data[9], 3) << "colour type: palette";
            EXPECT_EQ(data[12], 0) << "interlace";
        } else if (type == "acTL") {
            seenControl = true;
            declaredFrames = bigEndian(data);
        } else if (type == "PLTE") {
            seenPalette = true;
            EXPECT_EQ(length % 3, 0u);
            for (std::uint32_t k = 0; k + 3 <= length; k += 3) {
                apng.palette.push_back(static_cast<std::uint32_t>(data[k]) << 16 |
                                       static_cast<std::uint32_t>(data[k + 1]) << 8 | data[k + 2]);
            }
        } else if (type == "fcTL") {
            EXPECT_TRUE(seenControl && seenPalette) << "a frame before acTL and PLTE";
            // fcTL and fdAT share one counter and IDAT has no number: two frames run fcTL 0, IDAT,
            // fcTL 1, fdAT 2.
            EXPECT_EQ(bigEndian(data), sequence++) << "fcTL's number";
            EXPECT_EQ(bigEndian(data + 4), static_cast<std::uint32_t>(apng.width));
            EXPECT_EQ(bigEndian(data + 8), static_cast<std::uint32_t>(apng.height));
            EXPECT_EQ(bigEndian(data + 12), 0u);
            EXPECT_EQ(bigEndian(data + 16), 0u);
            // With the denominator fixed at 60, the numerator kept below is the delay itself: 3
            // means 50 ms.
            EXPECT_EQ(bigEndian16(data + 22), 60) << "delays in sixtieths";
            apng.frames.push_back({bigEndian16(data + 20), {}});
        } else if (type == "IDAT" || type == "fdAT") {
            EXPECT_FALSE(apng.frames.empty()) << type << " without a frame control";
            // The first frame's data must be IDAT and a later frame's fdAT; comparing the two
            // conditions catches either kind in the wrong place.
            EXPECT_EQ(type == "IDAT", apng.frames.size() == 1) << type;
            std::size_t skip = 0;
            if (type == "fdAT") {
                EXPECT_EQ(bigEndian(data), sequence++) << "fdAT's number";
                // The sequence number stands before the zlib stream and is not part of it.
                skip = 4;
            }
            if (!apng.frames.empty()) {
                // The pixels are replaced, not appended, so a frame's whole stream has to sit in a
                // single chunk.
                apng.frames.back().pixels = inflateFrame(
                    std::vector<std::uint8_t>(data + skip, data + length), apng.width, apng.height);
            }
        } else if (type == "IEND") {
            ended = true;
            EXPECT_EQ(at + 12, png.size()) << "bytes after IEND";
        }
        at += 12 + length;
    }
    // The loop also stops at a chunk that overruns the file or when fewer than 12 bytes remain;
    // both leave `ended` false.
    EXPECT_TRUE(ended) << "no IEND";
    EXPECT_EQ(declaredFrames, apng.frames.size()) << "acTL's frame count";
    for (const ApngFrame& frame : apng.frames) {
        for (const std::uint8_t entry : frame.pixels) {
            if (entry >= apng.palette.size()) {
                ADD_FAILURE() << "a pixel of entry " << int{entry} << " past the palette";
                break;
            }
        }
    }
    return apng;
}

Apng readApngFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened fails here and again in readApng, which finds no signature in
    // the empty data.
    EXPECT_TRUE(file.good()) << path;
    return readApng({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
}
