/*
 * Checks the input library's start and end, and its refusal to start on a bad configuration. The
 * tests call JV_Init and JV_Destroy directly or through initInput, then look for key edges in the
 * buffered record or for an action from the reader. Failures must reach the user as a box,
 * collected in shownBoxes.
 */
#include "input/input_init.h"
#include "input/key_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/input_library/joyvex.h"
#include "platform/input_library/library.h"
#include "platform/window/window.h"
#include "tests/input/input_fixture.h"

namespace {

// Tells whether a read of the buffered input brings no key edge. The record starts zeroed, so a
// call that leaves it untouched counts as nothing reported.
bool nothingReported() {
    BufferedInput record{};
    JV_GetBufferedData(&record, 0, 0);
    for (std::uint8_t slot : record.slots) {
        if (slot != 0) {
            return false;
        }
    }
    return true;
}

using LifecycleTest = InputTest;

TEST_F(LifecycleTest, ADestroyedLibraryReportsNothingAndMayBeDestroyedAgain) {
    pressKey(SDL_SCANCODE_W); // waiting to be read when the library goes
    JV_Destroy();
    EXPECT_TRUE(nothingReported());
    tapKey(SDL_SCANCODE_E);
    EXPECT_TRUE(nothingReported());
    EXPECT_EQ(keyed.reader.pollAction(), actionNone);
    JV_Destroy();
    EXPECT_TRUE(nothingReported());
}

TEST_F(LifecycleTest, AStartedLibraryReportsBothEdgesOfAKeyInItsSlot) {
    tapKey(SDL_SCANCODE_RETURN);
    BufferedInput record{};
    JV_GetBufferedData(&record, 0, 0);
    for (int slot = 0; slot < BufferedInput::slotCount; ++slot) {
        SCOPED_TRACE(slot);
        // The press and the release both happened before this read, so one slot carries both bits
        // and the others stay 0.
        EXPECT_EQ(record.slots[slot], slot == 22 ? bufferedWentDown | bufferedWentUp : 0);
    }
}

TEST_F(LifecycleTest, WithoutAWindowTheLibraryFailsAndStartUpSaysSo) {
    JV_Destroy();
    mainWindow = nullptr;
    EXPECT_FALSE(initInput());
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0], "Failed to initialize DirectInput!\nReturned error: 0x80070057");
    tapKey(SDL_SCANCODE_W);
    EXPECT_TRUE(nothingReported());

    InputConfig config;
    // A negative result means failure, both for a configuration without a window and for none at
    // all.
    EXPECT_LT(JV_Init(&config), 0);
    EXPECT_LT(JV_Init(nullptr), 0);
}

TEST_F(LifecycleTest, AConfigurationWithoutItsActionsIsRefused) {
    InputConfig config;
    config.window = window;
    EXPECT_LT(JV_Init(&config), 0) << "no action map";

    const InputAction stray[] = {{40, keyboardSemantic(0x2D), 0, "Stray", "Keypad", "Nothing"}};
    config.actionMaps.push_back(ActionMap{"Default", 1, stray});
    // The map's one action has code 40, which is not among the codes 9 and 10.
    config.actionCodes = {9, 10};
    EXPECT_LT(JV_Init(&config), 0) << "an action whose code is not listed";
    EXPECT_TRUE(nothingReported());
}

// No desktop to show GTK's dialog on (the test runs without a display).
TEST_F(LifecycleTest, TheConfigurationSaysWhenItCannotOpenAndKeepsTheMap) {
    ControlMap before = librarySetup.current;
    configureKeys();
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0],
              "The key configuration cannot open: there is no desktop to show it on.");
    ASSERT_EQ(librarySetup.current.bindings.size(), before.bindings.size());
    // The old map must still act after the failed opening, not just have the same size.
    tapKey(SDL_SCANCODE_W);
    EXPECT_EQ(keyed.reader.pollAction(), 5);
}

} // namespace
