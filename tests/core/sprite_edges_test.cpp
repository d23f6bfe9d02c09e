// Clipped and wrapped sprites at every edge of the screen, under every profile, in both modes,
// 8 and 16 pixels wide, into each of XO-CHIP's planes: every cell of the display and the
// collision flag against the pixels that the sprite's rows and columns name. The sprite's rows
// differ from one another and each has its first and last pixel lit, so that a row or a column
// drawn one cell off shows; a lit probe pixel on each of the sprite's corners and just beside
// it tells a collision from none.
#include "tests/core/core_test.h"

#include <string>
#include <vector>

namespace {

// Where the sprite starts, in pixels of the mode (W x H): a negative coordinate counts from the
// far edge, x = -8 is W - 8; the others are VX and VY as they are, past the screen too.
struct Placement {
    int x;
    int y;
};

// Starts inside, at each edge and over it, for 8 x 5 and 16 x 16 sprites: touching the edge
// (-8, -16 and -5), one pixel over it (-7, -15, -4), one pixel short of it (-9, -17, -6), with
// one column or row on the screen (-1), over the corner, and past the screen.
const Placement placements[] = {
    {0, 0},   {3, 2},   {-1, 2},  {-4, 2},    {-7, 2},  {-8, 2},   {-9, 2},    {-15, 2},
    {-16, 2}, {-17, 2}, {3, -1},  {3, -4},    {3, -5},  {3, -6},   {3, -15},   {3, -16},
    {3, -17}, {-3, -2}, {-8, -5}, {-16, -16}, {-1, -1}, {130, 66}, {200, 250},
};

// Row `row` of the sprite for plane 1 or 2, `columns` pixels with the leftmost in the top bit:
// both end pixels lit and one more that moves from row to row, leftwards for plane 1 and
// rightwards for plane 2.
std::uint32_t spriteRowBits(int plane, std::uint32_t columns, std::uint32_t row) {
    const std::uint32_t ends = 1u << (columns - 1) | 1u;
    const std::uint32_t inner = columns - 2;
    const std::uint32_t moving =
        plane == 1 ? 1u << (columns - 2 - row % inner) : 2u << (row % inner);
    return ends | moving;
}

struct Pixel {
    std::uint32_t x;
    std::uint32_t y;
};

class SpriteEdgesTest : public CoreTest {
  protected:
    struct Run {
        Profile profile;
        SpriteEdges edges;
        bool hiRes;
        bool wide;
        std::uint8_t planes;
        const Placement* placement;
    };

    static std::uint32_t width(const Run& run) { return run.hiRes ? 128 : 64; }
    static std::uint32_t height(const Run& run) { return run.hiRes ? 64 : 32; }
    static std::uint32_t columns(const Run& run) { return run.wide ? 16 : 8; }
    static std::uint32_t rows(const Run& run) { return run.wide ? 16 : 5; }

    // The start as VX and VY hold it.
    static Pixel start(const Run& run) {
        const Placement& p = *run.placement;
        const int x = p.x < 0 ? static_cast<int>(width(run)) + p.x : p.x;
        const int y = p.y < 0 ? static_cast<int>(height(run)) + p.y : p.y;
        return {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
    }

    // The pixel that sprite pixel (column, row) lands on, or nothing where it is clipped.
    static bool landsOn(const Run& run, std::uint32_t column, std::uint32_t row, Pixel& pixel) {
        const Pixel from = start(run);
        std::uint32_t x = from.x % width(run) + column;
        std::uint32_t y = from.y % height(run) + row;
        if (run.edges == SpriteEdges::clip && (x >= width(run) || y >= height(run))) {
            return false;
        }
        pixel = {x % width(run), y % height(run)};
        return true;
    }

    // The colour index of every pixel of the mode that drawing the sprite into a dark screen
    // gives: each selected plane from its bytes, plane 1 first.
    static std::vector<std::uint8_t> drawnPixels(const Run& run) {
        std::vector<std::uint8_t> pixels(width(run) * height(run), 0);
        for (int plane = 1; plane <= 2; ++plane) {
            if ((run.planes & plane) == 0) {
                continue;
            }
            for (std::uint32_t row = 0; row < rows(run); ++row) {
                const std::uint32_t bits = spriteRowBits(plane, columns(run), row);
                for (std::uint32_t column = 0; column < columns(run); ++column) {
                    Pixel pixel;
                    if ((bits >> (columns(run) - 1 - column) & 1) != 0 &&
                        landsOn(run, column, row, pixel)) {
                        pixels[pixel.y * width(run) + pixel.x] ^= static_cast<std::uint8_t>(plane);
                    }
                }
            }
        }
        return pixels;
    }

    // The machine of the run with the sprite's bytes at I = 0x600 and DXYN at 0x200.
    void prepare(const Run& run) {
        SetUp();
        Quirks quirks = quirksOf(run.profile);
        quirks.spriteEdges = run.edges;
        machine.setProfile(run.profile, quirks);
        machine.romEnd = machine.memoryLimit;
        machine.hiRes = run.hiRes;
        machine.planes = run.planes;
        std::uint32_t address = 0x600;
        for (int plane = 1; plane <= 2; ++plane) {
            if ((run.planes & plane) == 0) {
                continue;
            }
            for (std::uint32_t row = 0; row < rows(run); ++row) {
                const std::uint32_t bits = spriteRowBits(plane, columns(run), row);
                if (run.wide) {
                    machine.memory[address++] = static_cast<std::uint8_t>(bits >> 8);
                }
                machine.memory[address++] = static_cast<std::uint8_t>(bits);
            }
        }
        machine.I = 0x600;
        const Pixel from = start(run);
        machine.V[1] = static_cast<std::uint8_t>(from.x);
        machine.V[2] = static_cast<std::uint8_t>(from.y);
        place({static_cast<std::uint16_t>(run.wide ? 0xD120 : 0xD120 | rows(run))});
    }

    // Lights one plane of a pixel of the mode, in every cell of the grid that it covers.
    void light(const Run& run, Pixel pixel, std::uint8_t plane) {
        const std::uint32_t scale = machine.onLargeGrid() && !run.hiRes ? 2 : 1;
        for (std::uint32_t dy = 0; dy < scale; ++dy) {
            for (std::uint32_t dx = 0; dx < scale; ++dx) {
                machine.display[(pixel.y * scale + dy) * machine.gridColumns() + pixel.x * scale +
                                dx] |= plane;
            }
        }
    }

    // The cells that differ from `pixels` (each pixel's cells on the grid, nothing outside it),
    // the first few of them.
    std::vector<std::string> wrongCells(const Run& run, const std::vector<std::uint8_t>& pixels) {
        const std::uint32_t scale = machine.onLargeGrid() && !run.hiRes ? 2 : 1;
        const std::uint32_t gridWidth = machine.gridColumns();
        std::vector<std::string> wrong;
        for (std::uint32_t cell = 0; cell < Machine::displayCells && wrong.size() < 8; ++cell) {
            const std::uint32_t x = cell % gridWidth / scale;
            const std::uint32_t y = cell / gridWidth / scale;
            const std::uint8_t expected = y < height(run) ? pixels[y * width(run) + x] : 0;
            if (machine.display[cell] != expected) {
                wrong.push_back("cell " + std::to_string(cell % gridWidth) + "," +
                                std::to_string(cell / gridWidth) + " is " +
                                std::to_string(machine.display[cell]) + ", not " +
                                std::to_string(expected));
            }
        }
        return wrong;
    }

    // The run on a dark screen, then with a probe lit in each plane on each corner pixel of the
    // sprite and beside it, left of its first column, right of its last, below its last row.
    void check(const Run& run) {
        prepare(run);
        step();
        const std::vector<std::uint8_t> drawn = drawnPixels(run);
        EXPECT_EQ(wrongCells(run, drawn), std::vector<std::string>{}) << "on a dark screen";
        EXPECT_EQ(machine.V[0xF], 0) << "on a dark screen";

        const std::uint32_t last = columns(run) - 1;
        const std::uint32_t lastRow = rows(run) - 1;
        const std::pair<int, int> probes[] = {
            {0, 0},
            {static_cast<int>(last), 0},
            {0, static_cast<int>(lastRow)},
            {static_cast<int>(last), static_cast<int>(lastRow)},
            {-1, 0},
            {static_cast<int>(last) + 1, 0},
            {0, static_cast<int>(lastRow) + 1},
        };
        for (const std::uint8_t probePlane : {1, 2}) {
            if (probePlane == 2 && !profileInfo(run.profile).xoChip) {
                continue;
            }
            for (const auto& [column, row] : probes) {
                SCOPED_TRACE("probe in plane " + std::to_string(probePlane) + " at sprite pixel " +
                             std::to_string(column) + "," + std::to_string(row));
                // The probe beside the sprite lies on the screen whatever the edges do.
                const Pixel from = start(run);
                const Pixel probe = {(from.x + width(run) + column) % width(run),
                                     (from.y + row) % height(run)};
                prepare(run);
                light(run, probe, probePlane);
                step();
                std::vector<std::uint8_t> expected = drawn;
                std::uint8_t& probed = expected[probe.y * width(run) + probe.x];
                const bool collides = (probed & probePlane) != 0;
                probed ^= probePlane;
                EXPECT_EQ(wrongCells(run, expected), std::vector<std::string>{});
                EXPECT_EQ(machine.V[0xF], collides ? 1 : 0);
            }
        }
    }

    void checkEveryPlacement(Run run) {
        for (const Placement& placement : placements) {
            run.placement = &placement;
            SCOPED_TRACE(std::string(profileInfo(run.profile).name) +
                         (run.edges == SpriteEdges::clip ? " clipping, " : " wrapping, ") +
                         (run.hiRes ? "128 x 64, " : "64 x 32, ") + (run.wide ? "16" : "8") +
                         " wide, planes " + std::to_string(run.planes) + ", at " +
                         std::to_string(placement.x) + "," + std::to_string(placement.y));
            check(run);
        }
    }
};

TEST_F(SpriteEdgesTest, EveryProfileClipsAndWrapsAtEveryEdgeInBothModes) {
    for (const ProfileInfo& info : profiles) {
        for (const SpriteEdges edges : {SpriteEdges::clip, SpriteEdges::wrap}) {
            for (const bool hiRes : {false, true}) {
                for (const bool wide : {false, true}) {
                    checkEveryPlacement({info.profile, edges, hiRes, wide, 1, nullptr});
                }
            }
        }
    }
}

TEST_F(SpriteEdgesTest, EachXoChipPlaneTakesItsOwnBytesAtEveryEdge) {
    for (const std::uint8_t planes : {2, 3}) {
        for (const SpriteEdges edges : {SpriteEdges::clip, SpriteEdges::wrap}) {
            for (const bool hiRes : {false, true}) {
                for (const bool wide : {false, true}) {
                    checkEveryPlacement({Profile::xoChip, edges, hiRes, wide, planes, nullptr});
                }
            }
        }
    }
}

} // namespace
