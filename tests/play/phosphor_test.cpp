// Reduce flicker's fade, frame by frame: the cells it shows and the colours it mixes.
#include "play/phosphor.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Cells = std::array<std::uint8_t, 4>;
using Shown = std::array<PhosphorCell, 4>;

struct Frame {
    Cells display;   // the rom's display at the frame's end
    Shown shown;     // colour and glow of each cell after it
    bool stillGlows; // what advance returned
};

// Each case starts from a dark display and feeds its frames in order.
struct Case {
    const char* name;
    std::vector<Frame> frames;
};

constexpr PhosphorCell dark{0, 0};
constexpr PhosphorCell lit1{1, fullGlow};

const Case cases[] = {
    {"a cell lit and erased fades over three frames, then is dark",
     {{{1, 0, 0, 0}, {lit1, dark, dark, dark}, false},
      {{0, 0, 0, 0}, {PhosphorCell{1, 3}, dark, dark, dark}, true},
      {{0, 0, 0, 0}, {PhosphorCell{1, 2}, dark, dark, dark}, true},
      {{0, 0, 0, 0}, {PhosphorCell{1, 1}, dark, dark, dark}, true},
      {{0, 0, 0, 0}, {PhosphorCell{1, 0}, dark, dark, dark}, false}}},
    {"a sprite erased and drawn again every other frame dims for one frame, never blinks out",
     {{{1, 1, 0, 0}, {lit1, lit1, dark, dark}, false},
      {{0, 0, 0, 0}, {PhosphorCell{1, 3}, PhosphorCell{1, 3}, dark, dark}, true},
      {{1, 1, 0, 0}, {lit1, lit1, dark, dark}, false},
      {{0, 0, 0, 0}, {PhosphorCell{1, 3}, PhosphorCell{1, 3}, dark, dark}, true}}},
    {"a sprite moving right leaves a fading trail",
     {{{1, 0, 0, 0}, {lit1, dark, dark, dark}, false},
      {{0, 1, 0, 0}, {PhosphorCell{1, 3}, lit1, dark, dark}, true},
      {{0, 0, 1, 0}, {PhosphorCell{1, 2}, PhosphorCell{1, 3}, lit1, dark}, true},
      {{0, 0, 0, 1}, {PhosphorCell{1, 1}, PhosphorCell{1, 2}, PhosphorCell{1, 3}, lit1}, true}}},
    {"two planes: a dark cell fades in the colour it last had, a lit one shows its own at once",
     {{{2, 3, 1, 0}, {PhosphorCell{2, 4}, PhosphorCell{3, 4}, lit1, dark}, false},
      {{0, 1, 2, 0}, {PhosphorCell{2, 3}, lit1, PhosphorCell{2, 4}, dark}, true},
      {{3, 0, 0, 0}, {PhosphorCell{3, 4}, PhosphorCell{1, 3}, PhosphorCell{2, 3}, dark}, true}}},
    {"a cell lit again while fading is at full glow at once",
     {{{1, 0, 0, 0}, {lit1, dark, dark, dark}, false},
      {{0, 0, 0, 0}, {PhosphorCell{1, 3}, dark, dark, dark}, true},
      {{0, 0, 0, 0}, {PhosphorCell{1, 2}, dark, dark, dark}, true},
      {{1, 0, 0, 0}, {lit1, dark, dark, dark}, false}}},
};

TEST(PhosphorFade, CellsFrameByFrame) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fade = std::make_unique<PhosphorFade>();
        for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
            SCOPED_TRACE(frame);
            const Frame& f = c.frames[frame];
            EXPECT_EQ(fade->advance(f.display.data(), f.display.size()), f.stillGlows);
            for (std::size_t i = 0; i < f.shown.size(); ++i) {
                EXPECT_EQ(fade->cell(i), f.shown[i]) << "cell " << i;
            }
        }
    }
}

TEST(PhosphorFade, ClearForgetsEveryGlow) {
    auto fade = std::make_unique<PhosphorFade>();
    const Cells lit{1, 2, 3, 1};
    fade->advance(lit.data(), lit.size());
    fade->clear();
    const Cells none{};
    EXPECT_FALSE(fade->advance(none.data(), none.size()));
    for (std::size_t i = 0; i < none.size(); ++i) {
        EXPECT_EQ(fade->cell(i).glow, 0) << "cell " << i;
    }
}

// The largest display fades in its last cell too, and a longer list is cut at it.
TEST(PhosphorFade, TakesTheLargestDisplayAndNoMore) {
    auto fade = std::make_unique<PhosphorFade>();
    std::vector<std::uint8_t> cells(PhosphorFade::maxCells + 8, 1);
    fade->advance(cells.data(), cells.size());
    std::fill(cells.begin(), cells.end(), 0);
    EXPECT_TRUE(fade->advance(cells.data(), cells.size()));
    EXPECT_EQ(fade->cell(PhosphorFade::maxCells - 1), (PhosphorCell{1, 3}));
}

TEST(PhosphorColor, MixesEachChannelByTheGlow) {
    struct Mix {
        std::uint32_t dark;
        std::uint32_t lit;
        std::uint8_t glow;
        std::uint32_t shown;
    };
    const Mix mixes[] = {
        {0xFF000000, 0xFFFF0000, 0, 0xFF000000},
        {0xFF000000, 0xFFFF0000, 1, 0xFF400000}, // 255 / 4 = 63.75
        {0xFF000000, 0xFFFF0000, 2, 0xFF800000}, // 127.5, rounded up
        {0xFF000000, 0xFFFF0000, 3, 0xFFBF0000}, // 191.25
        {0xFF000000, 0xFFFF0000, fullGlow, 0xFFFF0000},
        // Each channel on its own, over a background that is not black.
        {0xFF102030, 0xFFF0E0D0, 2, 0xFF808080},
        {0xFF00FF00, 0xFF0000FF, 1, 0xFF00BF40},
        // Opaque whatever the colours' own alpha; a glow above full is full.
        {0x00000000, 0x00FFFFFF, 2, 0xFF808080},
        {0xFF000000, 0xFF123456, 9, 0xFF123456},
    };
    for (const Mix& m : mixes) {
        EXPECT_EQ(phosphorColor(m.dark, m.lit, m.glow), m.shown)
            << std::hex << m.dark << " " << m.lit << " glow " << int(m.glow);
    }
}

} // namespace
