// The buzzer seen: the screen around the display of a rom whose author named a buzzer and a
// silence colour, while its sound plays and while it is silent.
#include "platform/graphics/graphics.h"
#include "presentation/renderer.h"
#include "presentation/steady_frames.h"
#include "shell/app/frame_pacer.h"
#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "shell/play/buzzer_backdrop.h"
#include "shell/play/rom_play.h"
#include "shell/settings/play_settings.h"
#include "tests/shell/shell_fixture.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint32_t black = 0xFF000000;
constexpr std::uint32_t buzzer = 0xFFFFAA00;
constexpr std::uint32_t silence = 0xFF102030;
constexpr std::uint32_t pixel = 0xFFAA4400;

// Time passes only when the loop sleeps, so every frame comes at once.
class InstantClock final : public FrameClock {
  public:
    TimePoint now() override { return time; }
    void sleepUntil(TimePoint deadline) override { time = std::max(time, deadline); }
    TimePoint time{std::chrono::hours(1)};
};

// LD V0, 3; LD ST, V0; LD I, 0x20A; DRW V0, V0, 1; JP 0x208; and the sprite's one row: a cell
// lit at (3, 3), then the sound for three ticks while the display no longer changes.
const std::vector<std::uint8_t> soundingRom = {0x60, 0x03, 0xF0, 0x18, 0xA2, 0x0A,
                                               0xD0, 0x01, 0x12, 0x08, 0x80};

std::optional<RomInfo> lookupSoundingRom(const std::uint8_t* bytes, std::size_t size) {
    if (size != soundingRom.size() || !std::equal(bytes, bytes + size, soundingRom.begin())) {
        return std::nullopt;
    }
    return RomInfo{"Buzzer", Profile::modernChip8,
                   7,        std::nullopt,
                   {},       RomColors{2, {black, pixel, 0, 0}, buzzer, silence}};
}

class BuzzerBackdropTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        setRomLookup(program, lookupSoundingRom);
        setFrameClock(program, clock);
    }
    void TearDown() override {
        setFrameClock(program, program.frameClock);
        program.steadyFrames.setReduction(FlickerReduction::off);
        ShellTest::TearDown();
    }

    // The colour of the screen at (x, y), opaque.
    std::uint32_t shownAt(int x, int y) const {
        std::vector<std::uint32_t> pixels(backBufferWidth * backBufferHeight);
        graphicsReadBackBuffer(program.screen.renderer.device, pixels.data());
        return pixels[static_cast<std::size_t>(y) * backBufferWidth + x] | 0xFF000000;
    }

    InstantClock clock;
};

// The screen around the display takes the buzzer colour in the first frame, in which the rom
// starts its sound, and the silence colour once the sound timer has run out, though the display
// itself changes no more; the display area keeps its own colours. Under every Reduce flicker.
// With Options' check box off the screen around stays black.
TEST_F(BuzzerBackdropTest, AroundTheDisplayWhileTheSoundPlaysAndAfter) {
    struct Case {
        FlickerReduction reduction;
        bool shown;
    };
    const Case cases[] = {{FlickerReduction::off, true},
                          {FlickerReduction::hold, true},
                          {FlickerReduction::fade, true},
                          {FlickerReduction::off, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reduction) * 2 + (c.shown ? 1 : 0));
        program.steadyFrames.setReduction(c.reduction);
        program.settings.showRomBuzzer = c.shown;
        ASSERT_TRUE(startRom(program, writeRom(soundingRom).c_str()));
        ASSERT_EQ(program.machine.timing, Timing::realTime);
        runPasses(1);
        ASSERT_NE(program.machine.soundTimer, 0);
        // Low resolution: cells of 16 pixels from the screen's row 128.
        EXPECT_EQ(shownAt(512, 40), c.shown ? buzzer : black) << "above the display";
        EXPECT_EQ(shownAt(512, 700), c.shown ? buzzer : black) << "below the display";
        EXPECT_EQ(shownAt(3 * 16 + 8, 128 + 3 * 16 + 8), pixel) << "the lit cell";
        EXPECT_EQ(shownAt(20 * 16 + 8, 128 + 8 * 16 + 8), black) << "a dark cell";
        ASSERT_TRUE(runPassesUntil([this] { return program.machine.soundTimer == 0; }));
        runPasses(1);
        EXPECT_EQ(shownAt(512, 40), c.shown ? silence : black) << "silent";
        EXPECT_EQ(shownAt(3 * 16 + 8, 128 + 3 * 16 + 8), pixel) << "the lit cell, silent";
    }
}

} // namespace
