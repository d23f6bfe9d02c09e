// What the core draws beyond the display's cells: Reduce flicker's treatment of a cell that goes
// dark, frame by frame, its carry through a state, and the buzzer colour's border.

#include "core/none_host.h"
#include "libretro/picture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr Palette palette = {0xFF000000, 0xFFFFFFFF, 0xFF404040, 0xFF808080};

// The colour of the picture's pixel 0 in each frame, cell 0 lit in the first frame alone and
// plane 2's colour (value 2) in it.
std::vector<std::uint32_t> cellAfterItGoesDark(Machine& machine, FlickerReduction flicker) {
    auto picture = std::make_unique<Picture>();
    std::vector<std::uint32_t> shown;
    for (int frame = 0; frame < 6; ++frame) {
        machine.display[0] = frame == 0 ? 2 : 0;
        picture->draw(machine, palette, 0, flicker);
        shown.push_back(picture->pixels()[0]);
    }
    return shown;
}

TEST(LibretroPictureFlicker, ACellThatGoesDarkIsDrawnAsTheOptionSays) {
    NoneHost host;
    auto machine = std::make_unique<Machine>(host);
    const std::uint32_t dark = palette[0];
    const std::uint32_t lit = palette[2];
    struct Case {
        FlickerReduction flicker;
        std::vector<std::uint32_t> frames;
    };
    const Case cases[] = {
        {FlickerReduction::off, {lit, dark, dark, dark, dark, dark}},
        {FlickerReduction::holdOneFrame, {lit, lit, dark, dark, dark, dark}},
        // Three steps down, each a quarter of the colour, in the colour the cell was lit in.
        {FlickerReduction::fade,
         {lit, phosphorColor(dark, lit, 3), phosphorColor(dark, lit, 2),
          phosphorColor(dark, lit, 1), dark, dark}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cellAfterItGoesDark(*machine, c.flicker), c.frames)
            << static_cast<int>(c.flicker);
    }
    // The steps are distinct colours between the two, so that the fade is seen at all.
    EXPECT_NE(phosphorColor(dark, lit, 3), lit);
    EXPECT_NE(phosphorColor(dark, lit, 1), dark);
}

// The fade goes on from a state as it went the first time, and a change of mode starts it
// again dark: the cells of the other grid lie elsewhere.
TEST(LibretroPictureFlicker, TheFadeCarriesThroughAStateAndEndsAtAModeChange) {
    NoneHost host;
    auto machine = std::make_unique<Machine>(host);
    auto picture = std::make_unique<Picture>();
    machine->display[5] = 1;
    picture->draw(*machine, palette, 0, FlickerReduction::fade);
    machine->display[5] = 0;
    picture->draw(*machine, palette, 0, FlickerReduction::fade);
    FrameCarry carry;
    picture->keepLastFrame(carry);

    auto restored = std::make_unique<Picture>();
    restored->takeLastFrame(carry);
    picture->draw(*machine, palette, 0, FlickerReduction::fade);
    restored->draw(*machine, palette, 0, FlickerReduction::fade);
    EXPECT_EQ(restored->pixels()[5], phosphorColor(palette[0], palette[1], 2));
    EXPECT_EQ(restored->pixels()[5], picture->pixels()[5]);

    machine->hiRes = true;
    picture->draw(*machine, palette, 0, FlickerReduction::fade);
    EXPECT_EQ(picture->width(), 128u);
    EXPECT_EQ(picture->pixels()[5], palette[0]);
}

// The border stands round the turned picture, a 32nd of its longer side wide, and the cells
// keep their places inside it.
TEST(LibretroPictureBorder, StandsRoundThePictureInItsColour) {
    struct Case {
        bool hiRes;
        int quarterTurns;
        unsigned width;
        unsigned height;
        unsigned edge;
    };
    const Case cases[] = {
        {false, 0, 68, 36, 2},
        {false, 1, 36, 68, 2},
        {true, 0, 136, 72, 4},
        {true, 3, 72, 136, 4},
    };
    constexpr std::uint32_t buzzer = 0xFFFFAA00;
    NoneHost host;
    auto machine = std::make_unique<Machine>(host);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hiRes << " " << c.quarterTurns);
        machine->hiRes = c.hiRes;
        std::fill(std::begin(machine->display), std::end(machine->display), std::uint8_t{1});
        auto picture = std::make_unique<Picture>();
        picture->draw(*machine, palette, c.quarterTurns, FlickerReduction::off, buzzer);
        ASSERT_EQ(picture->width(), c.width);
        ASSERT_EQ(picture->height(), c.height);
        ASSERT_LE(c.width, Picture::maxWidth);
        ASSERT_LE(c.height, Picture::maxHeight);
        for (unsigned y = 0; y < c.height; ++y) {
            for (unsigned x = 0; x < c.width; ++x) {
                const bool inside =
                    x >= c.edge && x < c.width - c.edge && y >= c.edge && y < c.height - c.edge;
                ASSERT_EQ(picture->pixels()[y * c.width + x], inside ? palette[1] : buzzer)
                    << x << ", " << y;
            }
        }
        // Without a border colour the picture is the cells alone again.
        picture->draw(*machine, palette, c.quarterTurns, FlickerReduction::off);
        EXPECT_EQ(picture->width(), c.width - 2 * c.edge);
        EXPECT_EQ(picture->height(), c.height - 2 * c.edge);
    }
}

} // namespace
