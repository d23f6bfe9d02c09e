// Reduce flicker's step from the rom's display to the picture shown, and the frames it presents,
// read back from the device's back buffer.
#include "play/phosphor.h"
#include "presentation/display_frame.h"
#include "presentation/display_geometry.h"
#include "presentation/palette.h"
#include "presentation/steady_frames.h"
#include "tests/presentation/screen_fixture.h"

#include <vector>

namespace {

class SteadyFramesTest : public ScreenTest {
  protected:
    static constexpr int columns = 64;

    void setCell(int column, int row, bool lit) {
        onScreen.machine.display[row * columns + column] = lit ? 1 : 0;
    }
    // Whether the low-resolution cell shows red in the back buffer now.
    bool shownLit(int column, int row) {
        const std::vector<std::uint32_t> pixels = backBuffer();
        return at(pixels, column * 16 + 8, 128 + row * 16 + 8) == red;
    }
    void endFrame(bool changed) {
        frames.present(onScreen.screen, onScreen.machine, defaultPalette(red), onScreen.surround,
                       changed);
    }

    // Lights the 64 x 32 cell (5, 3) for a frame, then switches to 128 x 64 with its cell (0, 0)
    // alone lit: the old cell, which lies where the cell (69, 1) of 128 x 64 is kept, must not
    // show.
    void expectAChangeOfModeToLeaveNothingOfTheOldCell() {
        setCell(5, 3, true);
        endFrame(true);
        onScreen.machine.hiRes = true;
        updateDisplayGeometry(onScreen.screen.geometry, true);
        std::fill(std::begin(onScreen.machine.display), std::end(onScreen.machine.display),
                  std::uint8_t{0});
        onScreen.machine.display[0] = 1;
        endFrame(true);
        const std::vector<std::uint32_t> pixels = backBuffer();
        EXPECT_EQ(at(pixels, 69 * 8 + 4, 128 + 1 * 8 + 4), defaultBackgroundColor)
            << "a cell of the other mode";
        EXPECT_EQ(at(pixels, 4, 128 + 4), red);
    }

    SteadyFrames frames;
};

// A rom that erases its sprite in one frame and draws it in the next shows it steadily; the
// cell that it leaves goes one frame later, and the rom's display is never touched.
TEST_F(SteadyFramesTest, AnErasedCellStaysOneFrameAndGoesTheNext) {
    setCell(0, 0, true); // a cell that stays lit, so that every frame has something to present
    setCell(5, 3, true);
    endFrame(true);
    EXPECT_TRUE(shownLit(5, 3));
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        setCell(5, 3, false); // erased ...
        endFrame(true);
        EXPECT_TRUE(shownLit(5, 3)) << "the erased sprite blinked";
        EXPECT_EQ(onScreen.machine.display[3 * columns + 5], 0) << "the rom's display changed";
        setCell(5, 3, true); // ... and drawn again
        endFrame(true);
        EXPECT_TRUE(shownLit(5, 3));
    }
    // The sprite moves one cell right: both cells for one frame, then the new one alone, even
    // in a frame in which the display did not change.
    setCell(5, 3, false);
    setCell(6, 3, true);
    endFrame(true);
    EXPECT_TRUE(shownLit(5, 3));
    EXPECT_TRUE(shownLit(6, 3));
    endFrame(false);
    EXPECT_FALSE(shownLit(5, 3)) << "the left cell stayed for more than a frame";
    EXPECT_TRUE(shownLit(6, 3));
    EXPECT_TRUE(shownLit(0, 0));
}

// A switch of mode leaves nothing of the last frame, whose cells lay elsewhere.
TEST_F(SteadyFramesTest, AChangeOfModeForgetsTheLastFrame) {
    expectAChangeOfModeToLeaveNothingOfTheOldCell();
}

// Under the fade, the colour of each cell on the screen frame by frame.
class FadedFramesTest : public SteadyFramesTest {
  protected:
    void SetUp() override {
        SteadyFramesTest::SetUp();
        frames.setReduction(FlickerReduction::fade);
    }
    std::uint32_t shownColor(int column, int row) {
        return at(backBuffer(), column * 16 + 8, 128 + row * 16 + 8);
    }
};

// An erased cell dims over three frames, also those in which the rom's display does not change,
// and is dark in the fourth; the rom's display is never touched.
TEST_F(FadedFramesTest, AnErasedCellFadesFrameByFrameThenIsDark) {
    setCell(0, 0, true);
    setCell(5, 3, true);
    endFrame(true);
    EXPECT_EQ(shownColor(5, 3), red);
    setCell(5, 3, false);
    const std::uint32_t fading[] = {0xFFBF0000, 0xFF800000, 0xFF400000, defaultBackgroundColor};
    for (std::size_t frame = 0; frame < std::size(fading); ++frame) {
        SCOPED_TRACE(frame);
        endFrame(frame == 0);
        EXPECT_EQ(shownColor(5, 3), fading[frame]);
        EXPECT_EQ(shownColor(0, 0), red);
        EXPECT_EQ(onScreen.machine.display[3 * columns + 5], 0) << "the rom's display changed";
    }
}

// A sprite that the rom erases in one frame and draws in the next dims for a frame and never
// goes dark; a cell lit again shows at full strength at once.
TEST_F(FadedFramesTest, ASpriteErasedEveryOtherFrameDimsButNeverGoesDark) {
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        const bool drawn = frame % 2 == 0;
        setCell(7, 2, drawn);
        endFrame(true);
        EXPECT_EQ(shownColor(7, 2), drawn ? red : 0xFFBF0000);
    }
}

// With XO-CHIP's planes a cell fades in the colour it was last lit in, over the background
// colour, and a cell that changes colour shows the new one at once.
TEST_F(FadedFramesTest, TwoPlanesFadeInTheirOwnColoursOverTheBackground) {
    onScreen.machine.setProfile(Profile::xoChip);
    const Palette palette = {0xFF102030, red, 0xFF3070FF, 0xFFFFFFFF};
    onScreen.machine.display[0] = 2;
    onScreen.machine.display[1] = 3;
    frames.present(onScreen.screen, onScreen.machine, palette, onScreen.surround, true);
    onScreen.machine.display[0] = 0;
    onScreen.machine.display[1] = 1;
    frames.present(onScreen.screen, onScreen.machine, palette, onScreen.surround, true);
    EXPECT_EQ(shownColor(0, 0), phosphorColor(palette[0], palette[2], 3));
    EXPECT_EQ(shownColor(1, 0), red);
    EXPECT_EQ(shownColor(2, 0), palette[0]) << "a dark cell shows the background";
}

// A switch of mode leaves nothing of the fade either.
TEST_F(FadedFramesTest, AChangeOfModeForgetsTheFade) {
    expectAChangeOfModeToLeaveNothingOfTheOldCell();
}

} // namespace
