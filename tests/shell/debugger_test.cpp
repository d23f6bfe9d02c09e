// The debugger as a user drives it: the pause key holds the rom and lets it go again, the
// stepping keys run it exactly an instruction at a time or take one back, a breakpoint set on
// the cursor's line stops the rom there, and a fault after the debugger was opened stops in
// it before the critical message comes up.
#include "platform/graphics/graphics.h"
#include "platform/window/window.h"
#include "presentation/overlay.h"
#include "presentation/renderer.h"
#include "shell/app/application.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "shell/play/rom_play.h"
#include "shell/play/state_slots.h"
#include "tests/shell/shell_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

// V0 counts up, V1 counts the wraps of V0, and a sprite moves along: ADD V0, 1; SE V0, 0;
// JP 0x208; ADD V1, 1; LD I, 0x212; DRW V0, V1, 1; JP 0x200; at 0x212 the sprite's row.
const std::vector<std::uint8_t> countingRom = {0x70, 0x01, 0x30, 0x00, 0x12, 0x08, 0x71,
                                               0x01, 0xA2, 0x12, 0xD0, 0x11, 0x12, 0x00,
                                               0x00, 0x00, 0x00, 0x00, 0xF0, 0x00};
constexpr std::uint32_t drawAddress = 0x20A;

// Counts V0 through 256 values four times over, then runs 8XY8, which is no instruction.
const std::vector<std::uint8_t> laterFaultRom = {0x70, 0x01, 0x30, 0x00, 0x12, 0x00, 0x71,
                                                 0x01, 0x31, 0x04, 0x12, 0x00, 0x80, 0x08};

// CALL 0x206; JP 0x200; a word of nothing; then the call: LD V0, 5; ADD V0, 1; RET.
const std::vector<std::uint8_t> callRom = {0x22, 0x06, 0x12, 0x00, 0x00, 0x00,
                                           0x60, 0x05, 0x70, 0x01, 0x00, 0xEE};

class DebuggerKeysTest : public ShellTest {
  protected:
    bool paused() const { return program.runState == RunState::paused; }

    // Starts `rom` and holds it with the pause key after its first pass.
    void startPaused(const std::vector<std::uint8_t>& rom) {
        startRom(program, writeRom(rom).c_str());
        ASSERT_TRUE(emulating());
        pressKey(SDL_SCANCODE_P);
        ASSERT_TRUE(runPassesUntil([this] { return paused(); }));
    }

    // Presses `key` (with a shift key held for `shifted`) and runs a few passes for it.
    void press(SDL_Scancode key, bool shifted = false) {
        if (shifted) {
            pushKey(SDL_SCANCODE_LSHIFT, SDL_KEYDOWN);
        }
        pressKey(key);
        if (shifted) {
            pushKey(SDL_SCANCODE_LSHIFT, SDL_KEYUP);
        }
        runPasses(3);
    }

    // What one instruction run on its own makes of the held machine.
    MachineState afterOneInstruction() const {
        Machine copy = program.machine;
        copy.stepInstruction();
        copy.runTimerDivider();
        return copy.state();
    }
};

TEST_F(DebuggerKeysTest, PauseFreezesTheRomAndItsTimersUntilPressedAgain) {
    startPaused(countingRom);
    program.machine.delayTimer = 40;
    const MachineState held = program.machine.state();
    runPasses(40);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(program.machine.state() == held);

    press(SDL_SCANCODE_PAUSE);
    ASSERT_TRUE(emulating());
    runPasses(200);
    EXPECT_NE(program.machine.pc + program.machine.stepCounter, held.pc + held.stepCounter);
    EXPECT_LT(program.machine.delayTimer, 40);
}

// A repaint of the window while the rom is held (an expose, a resize, Alt+Return) shows the
// rom's display alone; the next pass draws the debugger's screen over it again, as it was.
TEST_F(DebuggerKeysTest, ARepaintWhileHeldDrawsTheDebuggersScreenAgain) {
    startPaused(countingRom);
    // A lit cell, so that the repaint presents (an all-dark display leaves the last picture).
    program.machine.display[0] = 1;
    mainWindowProc(WindowMessage::Paint, &program);
    std::uint64_t presented = 0;
    ASSERT_TRUE(runUntilTheScreenRests(&presented));
    const auto screen = [this] {
        std::vector<std::uint32_t> pixels(backBufferWidth * backBufferHeight);
        graphicsReadBackBuffer(program.screen.renderer.device, pixels.data());
        return pixels;
    };
    const std::vector<std::uint32_t> debuggerScreen = screen();

    mainWindowProc(WindowMessage::Paint, &program);
    ASSERT_EQ(graphicsFramesPresented(program.screen.renderer.device), presented + 1);
    ASSERT_NE(screen(), debuggerScreen) << "the repaint shows the display alone";
    runPasses(1);
    EXPECT_EQ(graphicsFramesPresented(program.screen.renderer.device), presented + 2);
    EXPECT_EQ(screen(), debuggerScreen);
    EXPECT_TRUE(paused());
}

TEST_F(DebuggerKeysTest, StepKeysRunOneInstructionAndShiftF10TakesItBack) {
    startPaused(countingRom);
    const MachineState start = program.machine.state();
    const struct {
        SDL_Scancode key;
        bool shifted;
    } steps[] = {
        {SDL_SCANCODE_F11, false}, // step in
        {SDL_SCANCODE_F10, false}, // step over, of an instruction that is no call
    };
    std::vector<MachineState> states = {start};
    for (const auto& step : steps) {
        const MachineState expected = afterOneInstruction();
        press(step.key, step.shifted);
        ASSERT_TRUE(paused());
        EXPECT_TRUE(program.machine.state() == expected) << "pc " << program.machine.pc;
        states.push_back(expected);
    }
    // Back one instruction at a time, exactly, and no further than the first step.
    for (auto state = states.rbegin() + 1; state != states.rend(); ++state) {
        press(SDL_SCANCODE_F10, true);
        EXPECT_TRUE(program.machine.state() == *state);
    }
    press(SDL_SCANCODE_F10, true);
    EXPECT_TRUE(program.machine.state() == start);
    EXPECT_TRUE(paused());
}

TEST_F(DebuggerKeysTest, StepOverRunsACallAsAWholeAndShiftF11RunsToItsReturn) {
    startPaused(callRom);
    for (int k = 0; k < 6 && program.machine.pc != 0x200; ++k) {
        press(SDL_SCANCODE_F11);
    }
    ASSERT_EQ(program.machine.pc, 0x200u);
    const struct {
        SDL_Scancode key;
        bool shifted;
        std::uint32_t pc;
        std::int32_t sp;
    } steps[] = {
        {SDL_SCANCODE_F10, false, 0x202, 0}, // over the call
        {SDL_SCANCODE_F11, false, 0x200, 0},
        {SDL_SCANCODE_F11, false, 0x206, 1}, // into it
        {SDL_SCANCODE_F11, true, 0x202, 0},  // out of it, after its RET
    };
    for (const auto& step : steps) {
        program.machine.V[0] = 0;
        press(step.key, step.shifted);
        EXPECT_EQ(program.machine.pc, step.pc);
        EXPECT_EQ(program.machine.sp, step.sp);
        EXPECT_TRUE(paused());
    }
    // The call ran whole: its two instructions set V0 to 6.
    EXPECT_EQ(program.machine.V[0], 6);
}

TEST_F(DebuggerKeysTest, InRealTimeF11RunsOneInstructionInsideItsFrameAndStepsBackExactly) {
    program.playSettings.timing = Timing::realTime;
    program.playOverrides.instructionsPerFrame = std::optional<std::int32_t>(8);
    startPaused(countingRom);
    ASSERT_EQ(program.machine.timing, Timing::realTime);
    ASSERT_EQ(program.loaded.instructionsPerFrame, 8);
    std::vector<MachineState> states = {program.machine.state()};
    // More steps than a frame has instructions: the frames end and begin between them.
    for (int k = 0; k < 40; ++k) {
        Machine copy = program.machine;
        copy.stepInstruction();
        press(SDL_SCANCODE_F11);
        ASSERT_EQ(program.machine.pc, copy.pc) << "step " << k;
        EXPECT_EQ(std::vector<std::uint8_t>(program.machine.V, program.machine.V + 16),
                  std::vector<std::uint8_t>(copy.V, copy.V + 16))
            << "step " << k;
        states.push_back(program.machine.state());
    }
    for (auto state = states.rbegin() + 1; state != states.rend(); ++state) {
        press(SDL_SCANCODE_F10, true);
        EXPECT_TRUE(program.machine.state() == *state);
    }
    press(SDL_SCANCODE_P);
    runPasses(20);
    EXPECT_TRUE(emulating());
    EXPECT_NE(program.machine.pc + program.machine.stepCounter,
              states.front().pc + states.front().stepCounter);
}

TEST_F(DebuggerKeysTest, BreakpointOnTheCursorsLineStopsTheRunThere) {
    startPaused(countingRom);
    // The cursor starts on pc's line; each Down moves it an instruction on.
    const std::uint32_t pc = program.machine.pc;
    const SDL_Scancode move = pc < drawAddress ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP;
    const std::uint32_t moves = (pc < drawAddress ? drawAddress - pc : pc - drawAddress) / 2;
    for (std::uint32_t k = 0; k < moves; ++k) {
        press(move);
    }
    // Space sets it and clears it again, B sets it.
    press(SDL_SCANCODE_SPACE);
    press(SDL_SCANCODE_SPACE);
    press(SDL_SCANCODE_B);
    for (int run = 0; run < 3; ++run) {
        press(SDL_SCANCODE_P);
        ASSERT_TRUE(runPassesUntil([this] { return paused(); })) << "run " << run;
        EXPECT_EQ(program.machine.pc, drawAddress) << "run " << run;
    }
}

TEST_F(DebuggerKeysTest, WithoutABreakpointTheRunGoesOnUntilPaused) {
    startPaused(countingRom);
    press(SDL_SCANCODE_P);
    runPasses(300);
    EXPECT_TRUE(emulating());
}

TEST_F(DebuggerKeysTest, AFaultStopsInTheDebuggerFirstAndTheCriticalMessageFollowsOnAKey) {
    startPaused(laterFaultRom);
    ASSERT_FALSE(program.machine.halted);
    press(SDL_SCANCODE_P);
    ASSERT_TRUE(runPassesUntil([this] { return program.machine.halted; }));
    EXPECT_TRUE(paused());
    EXPECT_FALSE(program.flags.haltShown);

    pressKey(SDL_SCANCODE_X);
    ASSERT_TRUE(runPassesUntil([this] { return program.flags.haltShown.load(); }));
    EXPECT_NE(std::string_view(program.screen.overlay.messageText)
                  .find("Press any key to exit the emulator."),
              std::string_view::npos);
    EXPECT_FALSE(program.flags.exitRequested);
    pressKey(SDL_SCANCODE_X);
    ASSERT_TRUE(runPassesUntil([this] { return program.flags.stopRequested.load(); }));
    EXPECT_TRUE(program.flags.exitRequested);
}

// People pause to catch the moment: held in the debugger, Shift and a slot key save the held
// machine, the slot key loads it back (held in its turn, stepping on from it, with no step
// back across the load) and F12 writes the display; the rom stays held throughout.
TEST_F(DebuggerKeysTest, SlotKeysAndTheScreenshotActOnTheHeldRom) {
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    startPaused(countingRom);
    const MachineState held = program.machine.state();
    const MachineState stepped = afterOneInstruction();
    press(SDL_SCANCODE_F3, true);
    EXPECT_TRUE(std::filesystem::is_regular_file(stateSlotPath(loadedRomSha1(program), 3)));
    EXPECT_TRUE(program.machine.state() == held);

    for (int k = 0; k < 5; ++k) {
        press(SDL_SCANCODE_F11);
    }
    ASSERT_FALSE(program.machine.state() == held);
    press(SDL_SCANCODE_F3);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(program.machine.state() == held);
    press(SDL_SCANCODE_F10, true);
    EXPECT_TRUE(program.machine.state() == held) << "no step back across the load";
    press(SDL_SCANCODE_F11);
    EXPECT_TRUE(program.machine.state() == stepped);

    const MachineState beforeShot = program.machine.state();
    press(SDL_SCANCODE_F12);
    const std::filesystem::path shots = folder / "data" / "Brannick" / "Tavik" / "screenshots";
    ASSERT_TRUE(std::filesystem::is_directory(shots));
    std::vector<std::filesystem::path> written;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) {
        written.push_back(entry.path());
    }
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].extension(), ".png");
    EXPECT_TRUE(paused());
    EXPECT_TRUE(program.machine.state() == beforeShot);
    unsetenv("XDG_DATA_HOME");
}

TEST_F(DebuggerKeysTest, EscapeLeavesTheHeldRomForTheMenu) {
    startPaused(countingRom);
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(program.runState, RunState::menu);
    EXPECT_FALSE(program.flags.stopRequested);
}

} // namespace
