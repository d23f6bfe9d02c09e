#include "platform/window/window.h"
#include "presentation/critical_message.h"
#include "presentation/notice.h"
#include "presentation/overlay.h"
#include "presentation/renderer.h"
#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "shell/play/rom_play.h"
#include "shell/play/state_slots.h"
#include "tests/shell/dialog_doubles.h"
#include "tests/shell/shell_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {

// 8XY8 is no instruction: the first pass raises a critical message.
const std::vector<std::uint8_t> faultyRom = {0x80, 0x08, 0x12, 0x00};

class LoopCriticalMessageTest : public ShellTest {
  protected:
    void raiseCriticalMessage() {
        startRom(program, writeRom(faultyRom).c_str());
        ASSERT_TRUE(emulating());
        runPasses(1);
        ASSERT_TRUE(program.machine.halted);
    }
};

// While the message is up nothing executes and nothing counts; window messages are still
// taken. A key press then ends the loop, from emulation mode, to the shutdown.
TEST_F(LoopCriticalMessageTest, HaltsUntilAKeyEndsTheProgram) {
    raiseCriticalMessage();
    EXPECT_NE(std::string_view(program.screen.overlay.messageText)
                  .find("Press any key to exit the emulator."),
              std::string_view::npos);
    program.machine.delayTimer = 7;
    program.machine.soundTimer = 5;
    const std::uint32_t pc = program.machine.pc;
    const std::uint32_t count = program.machine.stepCounter;
    runPasses(50);
    EXPECT_EQ(program.machine.pc, pc);
    EXPECT_EQ(program.machine.stepCounter, count);
    EXPECT_EQ(program.machine.delayTimer, 7);
    EXPECT_EQ(program.machine.soundTimer, 5);
    EXPECT_FALSE(program.flags.stopRequested);
    EXPECT_TRUE(emulating());

    pressKey(SDL_SCANCODE_X); // keypad key 0
    ASSERT_TRUE(runPassesUntil([this] { return program.flags.stopRequested.load(); }));
    EXPECT_TRUE(program.flags.exitRequested);
    EXPECT_EQ(program.machine.pc, pc);
}

// An escape read by the pass that raises the message must not bring the menu up under it:
// the loop stays halted in emulation mode until the message itself ends the program.
TEST_F(LoopCriticalMessageTest, EscapeInTheRaisingPassKeepsTheMessage) {
    startRom(program, writeRom(faultyRom).c_str());
    pressKey(SDL_SCANCODE_ESCAPE);
    runPasses(1);
    ASSERT_TRUE(program.machine.halted);
    EXPECT_TRUE(emulating());
    if (!program.flags.exitRequested) {
        // The pass read the escape before the message's thread did: the message is still up.
        EXPECT_FALSE(program.flags.stopRequested);
        runPasses(50);
        EXPECT_TRUE(emulating());
        pressKey(SDL_SCANCODE_RETURN);
    }
    ASSERT_TRUE(runPassesUntil([this] { return program.flags.stopRequested.load(); }));
    EXPECT_TRUE(program.flags.exitRequested);
    EXPECT_TRUE(emulating());
}

// A slot key read by the pass whose instructions then halt the machine finds it halted: the
// machine's state is its fault's, and the key neither saves it nor loads another state over
// it, which would run the rom on under the message.
struct SlotCase {
    const char* name;
    bool save;
};

void PrintTo(const SlotCase& c, std::ostream* out) {
    *out << c.name;
}

class HaltingPassSlotTest : public ShellTest, public testing::WithParamInterface<SlotCase> {};

TEST_P(HaltingPassSlotTest, ASlotKeyReadInTheHaltingPassLeavesTheMachineAlone) {
    // LD V0, 1 and LD V1, 2, then 8XY8 halts.
    const std::vector<std::uint8_t> lateFault = {0x60, 0x01, 0x61, 0x02, 0x80, 0x08};
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    startRom(program, writeRom(lateFault).c_str());
    ASSERT_TRUE(emulating());
    ASSERT_EQ(saveStateSlot(program, 1), "State saved in slot 1.");
    runPasses(2);
    ASSERT_EQ(program.machine.pc, 0x204u);
    if (GetParam().save) {
        pushKey(SDL_SCANCODE_LSHIFT, SDL_KEYDOWN);
        pressKey(SDL_SCANCODE_F2);
        pushKey(SDL_SCANCODE_LSHIFT, SDL_KEYUP);
    } else {
        pressKey(SDL_SCANCODE_F1);
    }
    runPasses(1);
    EXPECT_TRUE(program.machine.halted) << "a state was loaded over the halted machine";
    EXPECT_EQ(program.machine.pc, 0x206u);
    EXPECT_FALSE(std::filesystem::exists(stateSlotPath(loadedRomSha1(program), 2)))
        << "the halted machine's state was saved";
    EXPECT_EQ(program.surround.notice.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, HaltingPassSlotTest,
                         testing::Values(SlotCase{"save", true}, SlotCase{"load", false}),
                         [](const testing::TestParamInfo<SlotCase>& info) {
                             return info.param.name;
                         });

// The window closed while the message is up ends the loop at once; the shutdown (in TearDown)
// stops and joins the message's thread before the renderer and the input library go.
TEST_F(LoopCriticalMessageTest, ClosedWindowEndsTheMessage) {
    raiseCriticalMessage();
    runPasses(100);
    closeWindow();
    ASSERT_TRUE(runPassesUntil([this] { return program.flags.stopRequested.load(); }));
    EXPECT_TRUE(program.flags.exitRequested);
}

// With the message set to end alone, the key that answers it brings the menu back with the rom
// closed and the machine ready for the next one; the window closed under it still ends the
// program, as does a rom loaded afterwards that faults once the setting is off again.
class FaultReturnsToMenuTest : public LoopCriticalMessageTest {
  protected:
    void SetUp() override {
        LoopCriticalMessageTest::SetUp();
        program.criticalMessage.setMessageEnd(MessageEnd::message);
    }
    void TearDown() override {
        program.criticalMessage.setMessageEnd(MessageEnd::program);
        LoopCriticalMessageTest::TearDown();
    }
};

TEST_F(FaultReturnsToMenuTest, TheKeyBringsBackTheMenuWithTheRomClosed) {
    raiseCriticalMessage();
    runPasses(50);
    EXPECT_TRUE(emulating()) << "the message stays up until a key";
    EXPECT_TRUE(program.machine.halted);

    pressKey(SDL_SCANCODE_ESCAPE); // the menu's quit, were it passed on
    ASSERT_TRUE(runPassesUntil([this] { return !emulating(); }));
    EXPECT_EQ(program.runState, RunState::menu);
    EXPECT_FALSE(program.criticalMessage.running());
    EXPECT_FALSE(program.machine.halted);
    EXPECT_FALSE(program.romLoaded);
    runPasses(50);
    EXPECT_FALSE(program.flags.stopRequested) << "the answering key did not reach the menu";
    EXPECT_FALSE(program.flags.exitRequested);
    EXPECT_EQ(program.runState, RunState::menu);

    // A second fault comes up and ends the same way.
    raiseCriticalMessage();
    pressKey(SDL_SCANCODE_X);
    ASSERT_TRUE(runPassesUntil([this] { return !emulating(); }));
    EXPECT_FALSE(program.flags.exitRequested);

    // Set off again, the next fault ends the program.
    program.criticalMessage.setMessageEnd(MessageEnd::program);
    raiseCriticalMessage();
    pressKey(SDL_SCANCODE_X);
    ASSERT_TRUE(runPassesUntil([this] { return program.flags.stopRequested.load(); }));
    EXPECT_TRUE(program.flags.exitRequested);
}

TEST_F(FaultReturnsToMenuTest, AClosedWindowStillEndsTheProgram) {
    raiseCriticalMessage();
    runPasses(20);
    closeWindow();
    ASSERT_TRUE(runPassesUntil([this] { return program.flags.stopRequested.load(); }));
    EXPECT_TRUE(program.flags.exitRequested);
    EXPECT_TRUE(emulating());
}

// A critical message raised after the menu: the menu's passes left no frame open, so the
// message's thread gets the device, shows the message and reads the key that ends it.
struct AfterMenuCase {
    const char* name;
    bool resume;      // resumed into the fault, or the faulty rom loaded through "Load rom"
    bool closeWindow; // ended by closing the window, or by a key
};

void PrintTo(const AfterMenuCase& c, std::ostream* out) {
    *out << c.name;
}

class FaultAfterMenuTest : public ShellTest, public testing::WithParamInterface<AfterMenuCase> {};

TEST_P(FaultAfterMenuTest, ShowsTheMessageAndEnds) {
    if (GetParam().resume) {
        // Waits for a key (FX0A), then asks to end the system (00FD): started, stopped with
        // the escape action at the wait, resumed, and then the key.
        startRom(program, writeRom({0xF0, 0x0A, 0x00, 0xFD}).c_str());
        runPasses(20);
        pressKey(SDL_SCANCODE_ESCAPE);
        ASSERT_TRUE(runPassesUntil([this] { return !emulating(); }));
        runPasses(5);
        program.menuSelection = 2; // "Resume emulation"
        pressKey(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(runPassesUntil([this] { return emulating(); }));
        pushKey(SDL_SCANCODE_X, SDL_KEYDOWN); // keypad key 0, held until FX0A has seen it
        ASSERT_TRUE(runPassesUntil([this] { return program.machine.lastOpcode == 0x00FD; }));
        pushKey(SDL_SCANCODE_X, SDL_KEYUP);
    } else {
        dialogScript.fileAnswers = {writeRom(faultyRom)};
        runPasses(5);
        program.menuSelection = 0; // "Load rom"
        pressKey(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(runPassesUntil([this] { return emulating(); }));
    }
    const std::uint64_t presented = graphicsFramesPresented(program.screen.renderer.device);
    ASSERT_TRUE(runPassesUntil([this] { return program.machine.halted; }));
    ASSERT_TRUE(runPassesUntil([&] {
        return graphicsFramesPresented(program.screen.renderer.device) > presented;
    })) << "the message was never drawn";
    EXPECT_NE(std::string_view(program.screen.overlay.messageText)
                  .find("Press any key to exit the emulator."),
              std::string_view::npos);
    EXPECT_FALSE(program.flags.stopRequested);

    if (GetParam().closeWindow) {
        closeWindow();
    } else {
        pressKey(SDL_SCANCODE_Q);
    }
    ASSERT_TRUE(runPassesUntil([this] { return program.flags.stopRequested.load(); }));
    EXPECT_TRUE(program.flags.exitRequested);
}

INSTANTIATE_TEST_SUITE_P(Paths, FaultAfterMenuTest,
                         testing::Values(AfterMenuCase{"LoadedEndedByKey", false, false},
                                         AfterMenuCase{"LoadedWindowClosed", false, true},
                                         AfterMenuCase{"ResumedEndedByKey", true, false},
                                         AfterMenuCase{"ResumedWindowClosed", true, true}),
                         [](const testing::TestParamInfo<AfterMenuCase>& info) {
                             return info.param.name;
                         });

} // namespace
