/*
 * Turns the display's cells into a PNG in memory and saves it under a name based on the time.
 * screenshotPng turns the grid, expands cells into RGB rows, compresses them and wraps them in
 * chunks. writeScreenshot finishes that image before it opens a file, then tries names until one
 * is free.
 */
#include "presentation/screenshot.h"

#include "platform/files/files.h"
#include "presentation/cell_grid.h"
#include "presentation/png_chunks.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <tuple>
#include <zlib.h>

int screenshotCellSize(const MachineState& state) {
    return static_cast<int>(1024 / state.gridColumns());
}

std::vector<std::uint8_t> screenshotPng(const MachineState& state, int cellSize,
                                        const Palette& palette, int quarterTurns) {
    // Must live as long as `grid`, whose cells may lie in it.
    std::uint8_t turned[MachineState::displayCells];
    const CellGrid grid =
        turnGrid({state.display, state.gridColumns(), state.gridRows()}, quarterTurns, turned);
    // Taken from the turned grid: 64 x 32 cells after one quarter turn are 32 x 64, which at 16
    // pixels a cell is 512 x 1024.
    const int cellsWide = static_cast<int>(grid.columns);
    const int width = cellsWide * cellSize;
    const int height = static_cast<int>(grid.rows) * cellSize;
    std::uint8_t colors[std::tuple_size_v<Palette>][3];
    for (std::size_t value = 0; value < palette.size(); ++value) {
        // The shifts drop the alpha: 0xFF3070FF becomes 0x30, 0x70, 0xFF.
        colors[value][0] = static_cast<std::uint8_t>(palette[value] >> 16);
        colors[value][1] = static_cast<std::uint8_t>(palette[value] >> 8);
        colors[value][2] = static_cast<std::uint8_t>(palette[value]);
    }
    // Each row: the filter byte (0, none), then three bytes a pixel.
    const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(width);
    // The zero fill sets the filter bytes, which the loop below skips. At 1024 x 512 a row is 3073
    // bytes and the whole 1,573,376.
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* pixel = rows.data() + rowBytes * static_cast<std::size_t>(y) + 1;
        for (int x = 0; x < width; ++x, pixel += 3) {
            // Integer division maps a pixel to its cell: with 16-pixel cells and 64 columns, x 35
            // and y 20 give column 2 of row 1, index 66.
            const std::uint8_t cell = grid.cells[(y / cellSize) * cellsWide + x / cellSize];
            std::memcpy(pixel, colors[cell & 3], 3);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()),
              Z_BEST_SPEED);
    // compress2 has replaced the bound in packedSize with the length it wrote; the unused end must
    // not go into the chunk.
    packed.resize(packedSize);

    std::vector<std::uint8_t> header;
    appendU32(header, static_cast<std::uint32_t>(width));
    appendU32(header, static_cast<std::uint32_t>(height));
    // 8 bits a sample, colour type 2 (RGB), deflate, the adaptive filters, no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});

    std::vector<std::uint8_t> png(std::begin(pngSignature), std::end(pngSignature));
    // PNG wants IHDR first and IEND last; IEND carries no data.
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

std::string writeScreenshot(const MachineState& state, const Palette& palette,
                            const std::string& folder, std::string& error, int quarterTurns) {
    std::error_code made;
    // With an error_code the call reports a failure without throwing.
    std::filesystem::create_directories(folder, made);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::vector<std::uint8_t> png =
        screenshotPng(state, screenshotCellSize(state), palette, quarterTurns);
    // The image is complete before it takes a name, and the name is only ever a new one: an
    // earlier screenshot of the same second is never written over, and a failure midway (a full
    // disk, a kill) leaves no part of an image.
    PendingFile file(folder + "/tavik-" + stamp + ".png", 0644);
    if (!file.ready() ||
        !file.write(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
        error = std::strerror(file.error());
        return {};
    }
    // Tries the plain name, then "-2" up to "-99".
    for (int copy = 1; copy < 100; ++copy) {
        const std::string path =
            folder + "/tavik-" + stamp + (copy == 1 ? "" : "-" + std::to_string(copy)) + ".png";
        if (file.create(path)) {
            return path;
        }
        // An error of 0 after a failed create moves on to the next name; any other ends the
        // search.
        if (file.error() != 0) {
            error = std::strerror(file.error());
            return {};
        }
    }
    error = "too many screenshots in this second";
    return {};
}
