// Reduce flicker's hold: the picture of a frame from its cells and the last frame's.
#include "play/held_frame.h"

#include <array>
#include <gtest/gtest.h>

namespace {

TEST(BlendWithLastFrame, KeepsTheLastFramesLitCellsWhereThisOneIsDark) {
    struct Case {
        std::array<std::uint8_t, 4> now;
        std::array<std::uint8_t, 4> last;
        std::array<std::uint8_t, 4> shown;
        bool fromLast;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, false},
        {{1, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, 1, 0}, false}, // nothing changed
        {{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}, true},  // erased: shown one more frame
        {{0, 1, 1, 0}, {1, 1, 0, 0}, {1, 1, 1, 0}, true},  // moved right: both places shown
        {{1, 1, 0, 0}, {0, 0, 0, 0}, {1, 1, 0, 0}, false}, // drawn: shown at once
        // Two planes: a lit cell keeps its own colour, a dark one the last frame's.
        {{2, 0, 3, 0}, {3, 2, 1, 0}, {2, 2, 3, 0}, true},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, 4> shown{};
        EXPECT_EQ(blendWithLastFrame(c.now.data(), c.last.data(), shown.data(), shown.size()),
                  c.fromLast);
        EXPECT_EQ(shown, c.shown);
    }
}

} // namespace
