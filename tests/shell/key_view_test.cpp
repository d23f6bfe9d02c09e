#include "platform/graphics/graphics.h"
#include "presentation/keypad_view.h"
#include "presentation/renderer.h"
#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "shell/play/rom_play.h"
#include "tests/shell/shell_fixture.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

// ADD V0, 1; JP 0x200: counts for as long as it runs.
const std::vector<std::uint8_t> countingRom = {0x70, 0x01, 0x12, 0x00};

constexpr RomKey countingKeys[] = {{"left", 4}, {"right", 6}};

// The database as this test knows it: the counting rom is "Counter", with two keys.
std::optional<RomInfo> describedLookup(const std::uint8_t* bytes, std::size_t size) {
    if (size == countingRom.size() && bytes[0] == 0x70) {
        return RomInfo{"Counter", Profile::tavik, std::nullopt, std::nullopt, countingKeys};
    }
    return std::nullopt;
}

class KeyViewTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        setRomLookup(program, describedLookup);
    }
    void TearDown() override {
        setRomLookup(program, lookupRom);
        ShellTest::TearDown();
    }

    // The key view opened with H while the rom runs, and closed by a press of `closing` from
    // another thread, as a user would press it while the loop shows the view; the screen that
    // the view presented first is kept in `shown`.
    void openAndClose(SDL_Scancode closing) {
        const std::uint64_t presented = graphicsFramesPresented(program.screen.renderer.device);
        pressKey(SDL_SCANCODE_H);
        std::atomic<bool> closed{false};
        std::thread user([&] {
            while (graphicsFramesPresented(program.screen.renderer.device) == presented) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            shown.resize(backBufferWidth * backBufferHeight);
            graphicsReadBackBuffer(program.screen.renderer.device, shown.data());
            while (!closed) {
                pressKey(closing);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        runPasses(5);
        closed = true;
        user.join();
    }

    std::vector<std::uint32_t> shown;
};

// H shows the keypad as sixteen keys, each a box with text in it; any key closes it, and the
// rom goes on.
TEST_F(KeyViewTest, ShowsTheKeypadAsSixteenKeysUntilAnyKey) {
    ASSERT_TRUE(startRom(program, writeRom(countingRom).c_str()));
    runPasses(10);
    openAndClose(SDL_SCANCODE_K); // a key bound to nothing
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(backBufferWidth * backBufferHeight));
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const GraphicsRect box = keypadKeyBox(row, column);
            // Its frame, and text on its face.
            EXPECT_EQ(shown[box.y * backBufferWidth + box.x], 0xFF707070u) << row << column;
            int text = 0;
            for (int y = box.y + 4; y < box.y + box.height - 4; ++y) {
                for (int x = box.x + 4; x < box.x + box.width - 4; ++x) {
                    text += shown[y * backBufferWidth + x] != 0xFF202020u ? 1 : 0;
                }
            }
            EXPECT_GT(text, 20) << "no text on key " << row << column;
        }
    }
    EXPECT_TRUE(emulating());
    const std::uint8_t counted = program.machine.V[0];
    runPasses(10);
    EXPECT_NE(program.machine.V[0], counted) << "the rom does not go on";
}

// The rom's keys start released after the view: a keypad key held when it opened, whose
// release the view took, is not left held.
TEST_F(KeyViewTest, TheRomsKeysStartReleased) {
    ASSERT_TRUE(startRom(program, writeRom(countingRom).c_str()));
    pushKey(SDL_SCANCODE_X, SDL_KEYDOWN); // keypad key 0
    ASSERT_TRUE(runPassesUntil([this] { return program.machine.keys[0] == 1; }));
    openAndClose(SDL_SCANCODE_K); // a key bound to nothing
    for (int key = 0; key < 16; ++key) {
        EXPECT_EQ(program.machine.keys[key], 0) << key;
    }
    EXPECT_TRUE(emulating());
    pushKey(SDL_SCANCODE_X, SDL_KEYUP);
}

} // namespace
