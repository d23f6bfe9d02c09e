#include "core/program.h"
#include "presentation/overlay.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "tests/shell/shell_fixture.h"

#include <cstring>
#include <string_view>

namespace {

// 8XY8 is no instruction: the first pass raises a critical message.
const std::vector<std::uint8_t> faultyRom = {0x80, 0x08, 0x12, 0x00};

class LoopCriticalMessageTest : public ShellTest {
  protected:
    void raiseCriticalMessage() {
        startRom(writeRom(faultyRom).c_str());
        ASSERT_TRUE(emulating);
        runPasses(1);
        ASSERT_TRUE(machine.halted);
    }
};

// While the message is up nothing executes and nothing counts; window messages are still
// taken. A key press then ends the loop, from emulation mode, to the shutdown.
TEST_F(LoopCriticalMessageTest, HaltsUntilAKeyEndsTheProgram) {
    raiseCriticalMessage();
    EXPECT_NE(std::string_view(messageText).find("Press any key to exit the emulator."),
              std::string_view::npos);
    machine.delayTimer = 7;
    machine.soundTimer = 5;
    const std::uint32_t pc = machine.pc;
    const std::uint32_t count = machine.stepCounter;
    runPasses(2000);
    EXPECT_EQ(machine.pc, pc);
    EXPECT_EQ(machine.stepCounter, count);
    EXPECT_EQ(machine.delayTimer, 7);
    EXPECT_EQ(machine.soundTimer, 5);
    EXPECT_FALSE(appState.stopRequested);
    EXPECT_TRUE(emulating);

    pressKey(SDL_SCANCODE_X); // keypad key 0
    ASSERT_TRUE(runPassesUntil([] { return appState.stopRequested.load(); }));
    EXPECT_TRUE(appState.exitRequested);
    EXPECT_EQ(machine.pc, pc);
}

// An escape read by the pass that raises the message must not bring the menu up under it:
// the loop stays halted in emulation mode until the message itself ends the program.
TEST_F(LoopCriticalMessageTest, EscapeInTheRaisingPassKeepsTheMessage) {
    startRom(writeRom(faultyRom).c_str());
    pressKey(SDL_SCANCODE_ESCAPE);
    runPasses(1);
    ASSERT_TRUE(machine.halted);
    EXPECT_TRUE(emulating);
    if (!appState.exitRequested) {
        // The pass read the escape before the message's thread did: the message is still up.
        EXPECT_FALSE(appState.stopRequested);
        runPasses(500);
        EXPECT_TRUE(emulating);
        pressKey(SDL_SCANCODE_RETURN);
    }
    ASSERT_TRUE(runPassesUntil([] { return appState.stopRequested.load(); }));
    EXPECT_TRUE(appState.exitRequested);
    EXPECT_TRUE(emulating);
}

// The window closed while the message is up ends the loop at once; the shutdown (in TearDown)
// stops and joins the message's thread before the renderer and the input library go.
TEST_F(LoopCriticalMessageTest, ClosedWindowEndsTheMessage) {
    raiseCriticalMessage();
    runPasses(100);
    closeWindow();
    ASSERT_TRUE(runPassesUntil([] { return appState.stopRequested.load(); }));
    EXPECT_TRUE(appState.exitRequested);
}

} // namespace
