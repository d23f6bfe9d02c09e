// The screenshot's PNG image, read back with zlib: its signature, its chunks and their CRCs,
// its size and every pixel, in both display modes.
#include "presentation/screenshot.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// One PNG chunk without its length and CRC, which readChunks checks and drops.
struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// PNG stores numbers with the highest byte first: 00 00 04 00 is 1024. The casts come before the
// shifts because a byte would otherwise be promoted to a signed int, which 24 places can overflow.
std::uint32_t bigEndian(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}

// The chunks in order; a chunk whose CRC is wrong fails the test.
std::vector<Chunk> readChunks(const std::vector<std::uint8_t>& png) {
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(std::memcmp(png.data(), signature, 8), 0);
    std::vector<Chunk> chunks;
    // A chunk takes 12 bytes besides its data: four each for length, type and CRC. Fewer than that
    // left ends the loop.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = bigEndian(&png[at]);
        Chunk chunk{std::string(png.begin() + at + 4, png.begin() + at + 8),
                    {png.begin() + at + 8, png.begin() + at + 8 + length}};
        // The CRC covers the type and the data but not the length field, hence 4 + length bytes
        // from at + 4.
        const uLong crc = crc32(0L, &png[at + 4], 4 + length);
        EXPECT_EQ(bigEndian(&png[at + 8 + length]), crc) << chunk.type;
        chunks.push_back(chunk);
        at += 12 + length;
    }
    return chunks;
}

TEST(ScreenshotPng, HoldsTheDisplayInViewInThePalettesColours) {
    const Palette palette = {0xFF102030, 0xFF12A0C3, 0xFF405060, 0xFF708090};
    struct Case {
        const char* name;
        bool hiRes;
        bool lowResOnLargeGrid; // the 64 x 32 mode drawn as 2 x 2 cells of the large grid
        int cellSize;
        int width, height;
    };
    for (const Case c :
         {Case{"64 x 32", false, false, 16, 1024, 512}, Case{"128 x 64", true, false, 8, 1024, 512},
          Case{"64 x 32 on the large grid", false, true, 8, 1024, 512},
          Case{"64 x 32, small cells", false, false, 3, 192, 96}}) {
        SCOPED_TRACE(c.name);
        MachineState state;
        state.hiRes = c.hiRes;
        state.quirks.lowResOnLargeGrid = c.lowResOnLargeGrid;
        // The row length of the buffer follows the grid and not hiRes alone: the small mode on the
        // large grid also has 128 cells a row.
        const int columns = c.hiRes || c.lowResOnLargeGrid ? 128 : 64;
        const int cellRows = columns / 2;
        // A diagonal of lit cells, of either plane and of both, and the last cell of the view.
        for (int k = 0; k < 32; ++k) {
            state.display[k * columns + k] = static_cast<std::uint8_t>(1 + k % 3);
        }
        state.display[cellRows * columns - 1] = 1;
        // The case with cells of 3 passes a size of its own choice, giving 64 * 3 = 192 pixels
        // across.
        if (c.cellSize != 3) {
            EXPECT_EQ(screenshotCellSize(state), c.cellSize);
        }
        const std::vector<std::uint8_t> png = screenshotPng(state, c.cellSize, palette);
        const std::vector<Chunk> chunks = readChunks(png);
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        ASSERT_EQ(chunks[0].data.size(), 13u);
        EXPECT_EQ(static_cast<int>(bigEndian(&chunks[0].data[0])), c.width);
        EXPECT_EQ(static_cast<int>(bigEndian(&chunks[0].data[4])), c.height);
        EXPECT_EQ(chunks[0].data[8], 8);  // bits a sample
        EXPECT_EQ(chunks[0].data[9], 2);  // RGB
        EXPECT_EQ(chunks[0].data[12], 0); // no interlace

        // Each row starts with a filter byte, followed by three bytes a pixel: 3073 bytes for a
        // width of 1024.
        const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(c.width);
        std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(c.height));
        uLongf size = rows.size();
        // The buffer has exactly the expected size: a longer image makes uncompress fail, and a
        // shorter one is caught by the check of size.
        ASSERT_EQ(uncompress(rows.data(), &size, chunks[1].data.data(), chunks[1].data.size()),
                  Z_OK);
        ASSERT_EQ(size, rows.size());
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            EXPECT_EQ(rows[rowBytes * y], 0) << "row " << y << " is filtered";
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t* pixel = &rows[rowBytes * y + 1 + 3 * x];
                // Dividing by the cell size finds the cell under a pixel: with cells of 8, pixel
                // (17, 9) lies in column 2 of row 1.
                const std::uint32_t color =
                    palette[state.display[(y / c.cellSize) * columns + x / c.cellSize]];
                // The palette's top byte is left out, so 0xFF12A0C3 becomes 12 A0 C3.
                const std::uint8_t expected[3] = {static_cast<std::uint8_t>(color >> 16),
                                                  static_cast<std::uint8_t>(color >> 8),
                                                  static_cast<std::uint8_t>(color)};
                // Counted and checked once at the end, so a wrong picture reports one failure and
                // not one for each pixel.
                wrong += std::memcmp(pixel, expected, 3) != 0;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
