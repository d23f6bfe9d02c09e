#include "platform/graphics/graphics.h"
#include "platform/window/window.h"
#include "presentation/renderer.h"
#include "shell/app/frame_pacer.h"
#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/app/program_host.h"
#include "shell/menu/menu.h"
#include "shell/play/fast_forward.h"
#include "shell/play/rom_play.h"
#include "shell/settings/play_settings.h"
#include "tests/shell/shell_fixture.h"

#include <SDL.h>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace {

using std::chrono::milliseconds;

// Time passes only when the loop sleeps: every frame then comes exactly when it is due, however
// fast or slow the machine, and each sleep is recorded.
class FakeClock final : public FrameClock {
  public:
    TimePoint now() override { return time; }
    void sleepUntil(TimePoint deadline) override {
        sleeps.push_back(deadline);
        time = std::max(time, deadline);
    }
    TimePoint time{std::chrono::hours(1)};
    std::vector<TimePoint> sleeps;
};

// The program's host, with a record of what each frame asked of it: the frame begins with the
// key refresh, so the record of a frame starts there.
class RecordingHost final : public Host {
  public:
    struct Frame {
        FrameClock::TimePoint at;
        int presents = 0;
        int beeps = 0;
    };
    RecordingHost(FakeClock& clock, Host& program) : clock(clock), programHost(program) {}

    void showMessage(const char* text, MessageKind kind) override {
        programHost.showMessage(text, kind);
    }
    void renderFrame(const Machine& m) override {
        ++frames.back().presents;
        programHost.renderFrame(m);
    }
    void updateDisplayGeometry(const Machine& m) override { programHost.updateDisplayGeometry(m); }
    void showErrorBox(const char* text) override { programHost.showErrorBox(text); }
    void beep() override { ++frames.back().beeps; }
    void setTone(bool on) override {
        tones.push_back(on);
        programHost.setTone(on);
    }
    void refreshKeys(Machine& m) override {
        frames.push_back({clock.now()});
        programHost.refreshKeys(m);
    }

    std::vector<Frame> frames;
    std::vector<bool> tones;

  private:
    FakeClock& clock;
    Host& programHost;
};

class RealTimeTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        setFrameClock(program, clock);
        program.playSettings.timing = Timing::realTime;
    }
    void TearDown() override {
        setFrameClock(program, program.frameClock);
        ShellTest::TearDown();
    }

    void start(const std::vector<std::uint8_t>& rom) {
        ASSERT_TRUE(startRom(program, writeRom(rom).c_str()));
        program.machine.host = &host;
        program.machine.delayTimer = 255; // every tick shows as one less
    }

    FakeClock clock;
    RecordingHost host{clock, programHost};
};

// CLS; JP 0x200: half the instructions change the display.
const std::vector<std::uint8_t> clearingRom = {0x00, 0xE0, 0x12, 0x00};
// ADD V0, 1; JP 0x200: V0 counts every second instruction, the display never changes.
const std::vector<std::uint8_t> countingRom = {0x70, 0x01, 0x12, 0x00};

// Each pass is one frame: N instructions, one tick of both timers and one present however
// often the display changed; none when it did not. The frames come 1/60 s apart, the loop
// sleeping until each is due, and no beep sounds in real time.
TEST_F(RealTimeTest, EachFrameRunsNInstructionsTicksOnceAndPresentsAtMostOnce) {
    struct Case {
        std::vector<std::uint8_t> rom;
        std::int32_t instructions;
        int presents;
    };
    const Case cases[] = {
        {clearingRom, 10, 1}, {clearingRom, 2, 1}, {countingRom, 30, 0}, {countingRom, 1000, 0}};
    for (const Case& c : cases) {
        program.playSettings.instructionsPerFrame = c.instructions;
        start(c.rom);
        setFrameClock(program, clock); // each case paces from its own first frame
        host.frames.clear();
        clock.sleeps.clear();
        const FrameClock::TimePoint first = clock.now();
        for (int frame = 1; frame <= 6; ++frame) {
            const std::uint32_t pcBefore = program.machine.pc;
            const std::uint8_t countBefore = program.machine.V[0];
            runPasses(1);
            ASSERT_EQ(host.frames.size(), static_cast<std::size_t>(frame));
            EXPECT_EQ(host.frames.back().at, first + (frame - 1) * framePeriod);
            // The first frame may also show the screen the new rom starts with.
            if (frame > 1) {
                EXPECT_EQ(host.frames.back().presents, c.presents) << "frame " << frame;
            } else {
                EXPECT_LE(host.frames.back().presents, 1);
            }
            EXPECT_EQ(host.frames.back().beeps, 0);
            EXPECT_EQ(program.machine.delayTimer, 255 - frame);
            EXPECT_EQ(program.machine.pc, pcBefore) << "a whole number of loops ran";
            if (c.rom == countingRom) {
                EXPECT_EQ(static_cast<std::uint8_t>(program.machine.V[0] - countBefore),
                          static_cast<std::uint8_t>(c.instructions / 2));
            }
        }
        // The first frame ran at once; every later one was slept for, to its own time.
        ASSERT_EQ(clock.sleeps.size(), 5u);
        for (std::size_t i = 0; i < clock.sleeps.size(); ++i) {
            EXPECT_EQ(clock.sleeps[i], first + static_cast<int>(i + 1) * framePeriod);
        }
        EXPECT_TRUE(emulating());
        program.machine.resetMachine(1);
    }
}

// Automatic instructions per frame are the profile's own.
TEST_F(RealTimeTest, AutomaticInstructionsPerFrameAreTheProfilesOwn) {
    program.playSettings.profile = {.profile = Profile::chip48};
    start(countingRom);
    runPasses(2);
    EXPECT_EQ(program.machine.profile, Profile::chip48);
    EXPECT_EQ(program.machine.V[0], 2 * profileInfo(Profile::chip48).defaultTickrate / 2);
}

// The tone sounds from the frame that finds the sound timer above 0 until the one that finds it
// at 0, while the frames go on; the escape action silences it for the menu, and resuming brings
// it back.
TEST_F(RealTimeTest, ToneFollowsTheSoundTimerAndStopsWithTheMenu) {
    program.playSettings.instructionsPerFrame = 4;
    // LD V0, 3; LD ST, V0; JP self (0x204)
    start({0x60, 0x03, 0xF0, 0x18, 0x12, 0x04});
    runPasses(1);
    EXPECT_EQ(host.tones, std::vector<bool>({true}));
    EXPECT_TRUE(program.machine.toneOn);
    runPasses(2);
    EXPECT_EQ(host.tones, std::vector<bool>({true}));
    runPasses(1);
    EXPECT_EQ(host.tones, std::vector<bool>({true, false}));
    EXPECT_EQ(program.machine.soundTimer, 0);

    program.machine.soundTimer = 50;
    runPasses(1);
    EXPECT_EQ(host.tones.back(), true);
    pressKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(runPassesUntil([this] { return !emulating(); }));
    EXPECT_EQ(host.tones.back(), false);
    EXPECT_FALSE(program.machine.toneOn);
    const std::size_t tonesInMenu = host.tones.size();
    runPasses(20);
    EXPECT_EQ(host.tones.size(), tonesInMenu) << "the menu sounds nothing";

    program.menuSelection = 2; // "Resume emulation"
    pressKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(runPassesUntil([this] { return emulating(); }));
    runPasses(1);
    EXPECT_EQ(host.tones.back(), true);
}

// A key pressed and released between two frames counts as held for the next frame: FX0A takes
// it there, in the profiles that take a held key and in those that wait for its release, which
// then comes with the frame after.
TEST_F(RealTimeTest, AKeyTappedBetweenTwoFramesIsHeldForTheNextOne) {
    const struct {
        Profile profile;
        int frames; // until V0 holds the key
    } cases[] = {{Profile::tavik, 1}, {Profile::originalChip8, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(profileInfo(c.profile).name);
        program.playSettings.profile = {.profile = c.profile};
        start({0xF0, 0x0A, 0x12, 0x02}); // LD V0, K; JP self (0x202)
        runPasses(2);
        ASSERT_EQ(program.machine.pc, 0x200u) << "waits for a key";
        pressKey(SDL_SCANCODE_W); // keypad 5, down and up before the next frame
        runPasses(c.frames);
        EXPECT_EQ(program.machine.V[0], 5);
        EXPECT_EQ(program.machine.pc, 0x202u);
        runPasses(1);
        EXPECT_EQ(program.machine.keys[5], 0) << "released at the next frame";
        program.machine.resetMachine(1);
    }
}

// Tab held: the frames run back to back, each with its timer tick, the display is shown at most
// once in 1/60 s of the clock (here no time passes) and the tone keeps quiet; on release the
// frames are paced again and the tone comes back while the timer runs.
TEST_F(RealTimeTest, FastForwardRunsFramesBackToBackPresentsAtMost60ASecondAndIsSilent) {
    program.playSettings.instructionsPerFrame = 10;
    // LD V0, 200; LD ST, V0; DRW V1, V1, 5; JP 0x204: the tone sounds and every frame changes
    // the display.
    start({0x60, 0xC8, 0xF0, 0x18, 0xD1, 0x15, 0x12, 0x04});
    runPasses(2);
    ASSERT_EQ(host.tones, std::vector<bool>({true}));
    pushKey(SDL_SCANCODE_TAB, SDL_KEYDOWN);
    ASSERT_TRUE(runPassesUntil([this] { return program.fastForward.on(); }));
    EXPECT_EQ(host.tones, std::vector<bool>({true, false}));

    const std::size_t sleeps = clock.sleeps.size();
    const std::uint64_t shown = graphicsFramesPresented(program.screen.renderer.device);
    const std::int32_t delay = program.machine.delayTimer;
    const std::size_t frames = host.frames.size();
    runPasses(30);
    EXPECT_EQ(clock.sleeps.size(), sleeps) << "no frame waited";
    EXPECT_EQ(host.frames.size(), frames + 30);
    EXPECT_EQ(program.machine.delayTimer, delay - 30);
    EXPECT_LE(graphicsFramesPresented(program.screen.renderer.device) - shown, 1u);
    EXPECT_EQ(host.tones, std::vector<bool>({true, false})) << "silent";

    pushKey(SDL_SCANCODE_TAB, SDL_KEYUP);
    ASSERT_TRUE(runPassesUntil([this] { return !program.fastForward.on(); }));
    runPasses(3);
    EXPECT_GE(clock.sleeps.size(), sleeps + 2) << "the frames are paced again";
    EXPECT_EQ(host.tones.back(), true);
    EXPECT_GT(graphicsFramesPresented(program.screen.renderer.device) - shown, 1u);
}

// Backspace held: each pass shows the state of one frame's time further back, as it was played
// (a frame of real time, or a batch of 1000 instructions of classic timing a frame's time
// apart), with the tone silenced; on release play goes on from the state reached.
TEST_F(RealTimeTest, RewindTakesPlayBackFrameByFrameAndPlayGoesOnFromThere) {
    struct Case {
        const char* name;
        Timing timing;
        std::function<void(FakeClock&)> pass;
    };
    const Case cases[] = {
        {"real time", Timing::realTime, [this](FakeClock&) { runPasses(1); }},
        {"classic", Timing::classic,
         [this](FakeClock& clock) {
             clock.time += framePeriod;
             runMainLoopPass(program, instructionsPerLoopPass);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.playSettings.timing = c.timing;
        program.playSettings.instructionsPerFrame = 10;
        // LD V0, 200; LD ST, V0; ADD V1, 1; JP 0x204: V1 counts, the tone sounds in real time.
        start({0x60, 0xC8, 0xF0, 0x18, 0x71, 0x01, 0x12, 0x04});
        std::vector<MachineState> seen;
        for (int pass = 0; pass < 20; ++pass) {
            c.pass(clock);
            seen.push_back(program.machine.state());
        }
        // Classic timing beeps instead of holding a tone.
        const bool toneWasOn = c.timing == Timing::realTime;
        if (toneWasOn) {
            ASSERT_TRUE(program.machine.toneOn);
        }
        pushKey(SDL_SCANCODE_BACKSPACE, SDL_KEYDOWN);
        // The pass that reads the key still plays; the ones after it go back.
        c.pass(clock);
        seen.push_back(program.machine.state());
        ASSERT_FALSE(seen.back() == seen[seen.size() - 2]);
        for (std::size_t back = 1; back <= 8; ++back) {
            c.pass(clock);
            ASSERT_TRUE(program.machine.state() == seen[seen.size() - 1 - back]) << back << " back";
        }
        if (toneWasOn) {
            EXPECT_EQ(host.tones.back(), false) << "rewind is silent";
        }
        pushKey(SDL_SCANCODE_BACKSPACE, SDL_KEYUP);
        c.pass(clock); // reads the release, still going back
        const MachineState reached = program.machine.state();
        ASSERT_TRUE(reached == seen[seen.size() - 10]);
        c.pass(clock);
        EXPECT_EQ(program.machine.V[1] != reached.V[1], true) << "play goes on";
        if (toneWasOn) {
            EXPECT_EQ(host.tones.back(), true);
        }
        // The states after the one reached are gone: rewinding again goes back past it to the
        // ones before it, never to those that followed it.
        pushKey(SDL_SCANCODE_BACKSPACE, SDL_KEYDOWN);
        for (int pass = 0; pass < 4; ++pass) {
            c.pass(clock);
        }
        const auto shown = std::find(seen.begin(), seen.end(), program.machine.state());
        EXPECT_LT(shown - seen.begin(), static_cast<std::ptrdiff_t>(seen.size() - 10));
        pushKey(SDL_SCANCODE_BACKSPACE, SDL_KEYUP);
        c.pass(clock);
        c.pass(clock);
    }
}

// Settings applied unchanged (Options left with Cancel) keep the states to rewind to; a change
// of how the rom runs forgets them, so that rewind then goes back no further than the change.
TEST_F(RealTimeTest, OnlyAChangeOfHowTheRomRunsForgetsTheStatesToRewindTo) {
    for (const std::int32_t speed : {10, 20}) {
        SCOPED_TRACE(speed);
        program.playSettings.instructionsPerFrame = 10;
        start(countingRom);
        runPasses(20);
        const std::uint8_t counted = program.machine.V[0];
        program.playSettings.instructionsPerFrame = speed;
        applyPlaySettings(program);
        pushKey(SDL_SCANCODE_BACKSPACE, SDL_KEYDOWN);
        runPasses(4);
        if (speed == 10) {
            EXPECT_LT(program.machine.V[0], counted) << "the states were forgotten";
        } else {
            EXPECT_GE(program.machine.V[0], counted) << "rewind went back past the change";
        }
        pushKey(SDL_SCANCODE_BACKSPACE, SDL_KEYUP);
        runPasses(1);
    }
}

// Classic timing stays as it was: every change of the display is presented at once and the
// loop never sleeps.
TEST_F(RealTimeTest, ClassicTimingPresentsEveryChangeAndNeverSleeps) {
    program.playSettings.timing = Timing::classic;
    start(clearingRom);
    host.frames.push_back({clock.now()}); // classic timing refreshes the keys after each step
    const std::size_t before = clock.sleeps.size();
    runPasses(20);
    int presents = 0;
    for (const RecordingHost::Frame& frame : host.frames) {
        presents += frame.presents;
    }
    EXPECT_EQ(presents, 10);
    EXPECT_EQ(clock.sleeps.size(), before);
}

// A frame a stall has put more than a few frames behind runs at once, and the frames after it
// are paced from it; a shorter delay is made up by frames back to back. After a restart the
// next frame is due at once.
TEST(FramePacer, CatchesUpShortDelaysAndStartsAfreshAfterLongOnesOrARestart) {
    FakeClock clock;
    FramePacer pacer(clock);
    const FrameClock::TimePoint start = clock.now();
    pacer.waitForNextFrame();
    EXPECT_TRUE(clock.sleeps.empty());
    pacer.waitForNextFrame();
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(clock.sleeps.back(), start + framePeriod);

    clock.time += 3 * framePeriod; // a slow frame: three frames late
    pacer.waitForNextFrame();
    pacer.waitForNextFrame();
    pacer.waitForNextFrame();
    EXPECT_EQ(clock.sleeps.size(), 1u) << "late frames run back to back";
    pacer.waitForNextFrame();
    pacer.waitForNextFrame();
    EXPECT_EQ(clock.sleeps.back(), start + 6 * framePeriod);

    clock.time += std::chrono::seconds(2); // a long stall
    const FrameClock::TimePoint resumed = clock.now();
    const std::size_t sleeps = clock.sleeps.size();
    pacer.waitForNextFrame();
    EXPECT_EQ(clock.sleeps.size(), sleeps);
    pacer.waitForNextFrame();
    EXPECT_EQ(clock.sleeps.back(), resumed + framePeriod);

    pacer.restart();
    pacer.waitForNextFrame();
    EXPECT_EQ(clock.sleeps.back(), resumed + framePeriod) << "a restarted pacer runs at once";
}

// The command line's real time holds without the stored setting.
TEST_F(RealTimeTest, TheCommandLinesTimingOverridesTheStoredOne) {
    program.playSettings.timing = Timing::classic;
    program.playOverrides.timing = Timing::realTime;
    program.playOverrides.instructionsPerFrame = std::optional<std::int32_t>(8);
    start(countingRom);
    runPasses(1);
    program.playOverrides = PlayOverrides{};
    EXPECT_EQ(program.machine.timing, Timing::realTime);
    EXPECT_EQ(program.machine.V[0], 4);
}

} // namespace
