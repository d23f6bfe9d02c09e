// The picture the core draws where the front end cannot turn it itself.

#include "core/none_host.h"
#include "libretro/picture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Lights one cell of an otherwise blank display, draws it at each of the four quarter turns and
// compares every pixel. One off-centre cell is enough to tell a clockwise turn from an
// anticlockwise or mirrored one.
struct TurnCase {
    int quarterTurns;
    unsigned width;
    unsigned height;
    unsigned litX; // where cell (1, 0) of the 64 x 32 display lands
    unsigned litY;
};

TEST(LibretroTurnedPicture, TurnsTheDisplayClockwiseInThePalettesColours) {
    // One clockwise turn takes (x, y) to (31 - y, x), so (1, 0) lands at (31, 1); three take it to
    // (y, 63 - x), which is (0, 62).
    const TurnCase cases[] = {
        {0, 64, 32, 1, 0},
        {1, 32, 64, 31, 1},
        {2, 64, 32, 62, 31},
        {3, 32, 64, 0, 62},
    };
    NoneHost host;
    auto machine = std::make_unique<Machine>(host);
    machine->display[1] = 1;
    const Palette palette = {0xFF000000, 0xFF112233, 0xFF445566, 0xFF778899};
    for (const TurnCase& c : cases) {
        auto picture = std::make_unique<Picture>();
        picture->draw(*machine, palette, c.quarterTurns, FlickerReduction::off);
        // A wrong size must stop the test here, as the loops below index the pixels by the
        // expected one.
        ASSERT_EQ(picture->width(), c.width) << c.quarterTurns;
        ASSERT_EQ(picture->height(), c.height) << c.quarterTurns;
        EXPECT_EQ(picture->pitch(), c.width * 4) << c.quarterTurns;
        for (unsigned y = 0; y < c.height; ++y) {
            for (unsigned x = 0; x < c.width; ++x) {
                const bool lit = x == c.litX && y == c.litY;
                ASSERT_EQ(picture->pixels()[y * c.width + x], palette[lit ? 1 : 0])
                    << c.quarterTurns << " at " << x << ", " << y;
            }
        }
    }
}

} // namespace
