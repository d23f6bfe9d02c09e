#include "presentation/overlay.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/program.h"
#include "shell/rom_play.h"
#include "tests/shell/shell_fixture.h"

#include <atomic>
#include <string_view>
#include <thread>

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
        setRomLookup(describedLookup);
    }
    void TearDown() override {
        setRomLookup(lookupRom);
        ShellTest::TearDown();
    }

    // The key view opened with H while the rom runs, and closed by a press of `closing` from
    // another thread, as a user would press it while the loop shows the view.
    void openAndClose(SDL_Scancode closing) {
        pressKey(SDL_SCANCODE_H);
        std::atomic<bool> closed{false};
        std::thread user([&] {
            while (!closed) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                pressKey(closing);
            }
        });
        runPasses(5);
        closed = true;
        user.join();
    }
};

// H shows the keypad on the keyboard and the database's words for the rom's keys; any key
// closes it, and the rom goes on.
TEST_F(KeyViewTest, ShowsTheKeypadAndTheRomsKeysUntilAnyKey) {
    ASSERT_TRUE(startRom(writeRom(countingRom).c_str()));
    runPasses(10);
    openAndClose(SDL_SCANCODE_K); // a key bound to nothing
    const std::string_view text = messageText;
    EXPECT_NE(text.find("The keypad on your keyboard:\n1: 1      2: 2      3: 3      C: 4\n"),
              std::string_view::npos)
        << text;
    EXPECT_NE(text.find("The keys of Counter:\n4 (Q): left\n6 (E): right\n"),
              std::string_view::npos)
        << text;
    EXPECT_TRUE(emulating());
    const std::uint8_t counted = program.machine.V[0];
    runPasses(10);
    EXPECT_NE(program.machine.V[0], counted) << "the rom does not go on";
}

// The rom's keys start released after the view: a keypad key held when it opened, whose
// release the view took, is not left held.
TEST_F(KeyViewTest, TheRomsKeysStartReleased) {
    ASSERT_TRUE(startRom(writeRom(countingRom).c_str()));
    pushKey(SDL_SCANCODE_X, SDL_KEYDOWN); // keypad key 0
    ASSERT_TRUE(runPassesUntil([] { return program.machine.keys[0] == 1; }));
    openAndClose(SDL_SCANCODE_K); // a key bound to nothing
    for (int key = 0; key < 16; ++key) {
        EXPECT_EQ(program.machine.keys[key], 0) << key;
    }
    EXPECT_TRUE(emulating());
    pushKey(SDL_SCANCODE_X, SDL_KEYUP);
}

} // namespace
