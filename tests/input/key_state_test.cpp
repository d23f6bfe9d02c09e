#include "core/host.h"
#include "input/key_state.h"
#include "tests/input/input_fixture.h"

#include <array>

namespace {

// The physical keys of keypad keys 0-F, in keypad order.
constexpr std::array<SDL_Scancode, 16> keypadKeys = {
    SDL_SCANCODE_X, SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_Q, SDL_SCANCODE_W,
    SDL_SCANCODE_E, SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_Z, SDL_SCANCODE_C,
    SDL_SCANCODE_4, SDL_SCANCODE_R, SDL_SCANCODE_F, SDL_SCANCODE_V,
};

std::array<std::uint8_t, 16> keypadState() {
    std::array<std::uint8_t, 16> state;
    std::copy(std::begin(keyed.machine.keys), std::end(keyed.machine.keys), state.begin());
    return state;
}

using KeyStateTest = InputTest;

TEST_F(KeyStateTest, EachKeypadKeyIsHeldFromItsPressToItsRelease) {
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        pressKey(keypadKeys[k]);
        refreshKeys();
        std::array<std::uint8_t, 16> expected{};
        expected[k] = 1;
        EXPECT_EQ(keypadState(), expected);
        EXPECT_EQ(keyed.machine.lowestHeldKey(), k);

        releaseKey(keypadKeys[k]);
        refreshKeys();
        EXPECT_EQ(keypadState(), (std::array<std::uint8_t, 16>{}));
        EXPECT_EQ(keyed.machine.lowestHeldKey(), -1);
    }
}

TEST_F(KeyStateTest, EachKeypadKeyIsItsOwnActionInTheMenu) {
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        tapKey(keypadKeys[k]);
        EXPECT_EQ(keyed.reader.pollAction(), k);
        EXPECT_EQ(keyed.reader.pollAction(), actionNone) << "the press was reported twice";
    }
    EXPECT_EQ(keypadState(), (std::array<std::uint8_t, 16>{})) << "the menu reached the keypad";
}

TEST_F(KeyStateTest, NothingPressedReportsNothingAndChangesNothing) {
    keyed.machine.keys[9] = 1;
    EXPECT_EQ(keyed.reader.pollAction(), actionNone);
    refreshKeys();
    std::array<std::uint8_t, 16> expected{};
    expected[9] = 1;
    EXPECT_EQ(keypadState(), expected);
    EXPECT_FALSE(keyed.stopRequested);
}

TEST_F(KeyStateTest, APressAndReleaseBetweenTwoReadsLeavesTheKeyReleased) {
    tapKey(SDL_SCANCODE_W);
    refreshKeys();
    EXPECT_EQ(keyed.machine.keys[5], 0);
    EXPECT_EQ(keyed.machine.lowestHeldKey(), -1);
}

// The read that starts a real-time frame holds a tap for that frame and releases it at the next
// read, whichever kind that is; a key pressed again before then stays held, and a key held
// from an earlier read is released at once, as by any read.
TEST_F(KeyStateTest, AFramesReadHoldsATapForThatFrame) {
    for (const TapRead nextRead : {TapRead::holdForFrame, TapRead::release}) {
        tapKey(SDL_SCANCODE_W); // 5
        tapKey(SDL_SCANCODE_V); // F
        keyed.reader.updateKeyStates(keyed.machine.keys, TapRead::holdForFrame);
        EXPECT_EQ(keyed.machine.keys[5], 1);
        EXPECT_EQ(keyed.machine.keys[15], 1);
        EXPECT_EQ(keyed.machine.lowestHeldKey(), 5);
        pressKey(SDL_SCANCODE_V);
        keyed.reader.updateKeyStates(keyed.machine.keys, nextRead);
        EXPECT_EQ(keyed.machine.keys[5], 0);
        EXPECT_EQ(keyed.machine.keys[15], 1) << "pressed again";
        releaseKey(SDL_SCANCODE_V);
        keyed.reader.updateKeyStates(keyed.machine.keys, TapRead::holdForFrame);
        EXPECT_EQ(keypadState(), (std::array<std::uint8_t, 16>{}));
        keyed.reader.updateKeyStates(keyed.machine.keys, nextRead);
        EXPECT_EQ(keypadState(), (std::array<std::uint8_t, 16>{}));
    }
}

TEST_F(KeyStateTest, FirstHeldKeyIsTheLowestHeld) {
    pressKey(SDL_SCANCODE_A); // 7
    pressKey(SDL_SCANCODE_3); // 3
    refreshKeys();
    EXPECT_EQ(keyed.machine.lowestHeldKey(), 3);
}

TEST_F(KeyStateTest, KeyRepeatsAreNotPresses) {
    pressKey(SDL_SCANCODE_E);
    EXPECT_EQ(keyed.reader.pollAction(), 6);
    repeatKey(SDL_SCANCODE_E);
    pressKey(SDL_SCANCODE_E); // a second press without a release, as some desktops repeat
    EXPECT_EQ(keyed.reader.pollAction(), actionNone);
    releaseKey(SDL_SCANCODE_E);
    pressKey(SDL_SCANCODE_E);
    EXPECT_EQ(keyed.reader.pollAction(), 6);
}

// pollAction tests keypad keys (lowest first), then the library's slots 0 and 1, up, down,
// select and escape: the first that went down decides and the others of that read are lost.
TEST_F(KeyStateTest, TheFirstActionInPriorityOrderWinsAndTheRestAreLost) {
    struct Case {
        std::vector<SDL_Scancode> pressed;
        int expected;
    };
    const Case cases[] = {
        {{SDL_SCANCODE_RETURN, SDL_SCANCODE_W}, 5},
        {{SDL_SCANCODE_V, SDL_SCANCODE_1}, 1},
        {{SDL_SCANCODE_ESCAPE, SDL_SCANCODE_X}, 0},
        {{SDL_SCANCODE_UP, SDL_SCANCODE_LEFT}, actionLibrary0},
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT}, actionLibrary1},
        {{SDL_SCANCODE_RETURN, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP}, actionUp},
        {{SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN, SDL_SCANCODE_DOWN}, actionDown},
        {{SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN}, actionSelect},
        {{SDL_SCANCODE_ESCAPE}, actionEscape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        for (SDL_Scancode key : c.pressed) {
            tapKey(key);
        }
        EXPECT_EQ(keyed.reader.pollAction(), c.expected);
        EXPECT_EQ(keyed.reader.pollAction(), actionNone);
    }
}

TEST_F(KeyStateTest, TheKeysWithoutARoleActNowhere) {
    for (SDL_Scancode key :
         {SDL_SCANCODE_F11, SDL_SCANCODE_F10, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT}) {
        tapKey(key);
        EXPECT_EQ(keyed.reader.pollAction(), actionNone);
        tapKey(key);
        refreshKeys();
    }
    EXPECT_EQ(keypadState(), (std::array<std::uint8_t, 16>{}));
    EXPECT_FALSE(keyed.stopRequested);
}

TEST_F(KeyStateTest, EscapeStopsTheRomAndIsNotSeenAgainByTheMenu) {
    pressKey(SDL_SCANCODE_ESCAPE);
    refreshKeys();
    EXPECT_TRUE(keyed.stopRequested);
    EXPECT_EQ(keyed.reader.pollAction(), actionNone);
}

TEST_F(KeyStateTest, MenuActionsDoNothingWhileARomRuns) {
    for (SDL_Scancode key :
         {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RETURN}) {
        pressKey(key);
    }
    refreshKeys();
    EXPECT_EQ(keyed.reader.pollAction(), actionNone)
        << "the running rom's read did not consume them";
    EXPECT_FALSE(keyed.stopRequested);
    EXPECT_EQ(keypadState(), (std::array<std::uint8_t, 16>{}));
}

TEST_F(KeyStateTest, AKeyHeldIntoTheMenuStaysHeldUntilItIsPressedAgainDuringEmulation) {
    pressKey(SDL_SCANCODE_S); // 8
    refreshKeys();
    pressKey(SDL_SCANCODE_ESCAPE);
    refreshKeys();
    ASSERT_TRUE(keyed.stopRequested);

    releaseKey(SDL_SCANCODE_S); // in the menu
    EXPECT_EQ(keyed.reader.pollAction(), actionNone);
    EXPECT_EQ(keyed.machine.keys[8], 1);

    refreshKeys(); // emulation resumed
    EXPECT_EQ(keyed.machine.keys[8], 1);
    tapKey(SDL_SCANCODE_S);
    refreshKeys();
    EXPECT_EQ(keyed.machine.keys[8], 0);
}

// Alt with Return and Control with R are chords of their own: the window toggle and the rom's
// restart. Their plain keys act neither in the menu nor in the rom, whichever of the two keys
// of a modifier is held, and a modifier pressed in the same read as the key counts as held.
TEST_F(KeyStateTest, AChordActsAsItselfAndNeverAsItsPlainKey) {
    enum class Reader { menu, rom };
    for (const Reader reader : {Reader::menu, Reader::rom}) {
        for (const SDL_Scancode alt : {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}) {
            SCOPED_TRACE(alt);
            pressKey(alt);
            tapKey(SDL_SCANCODE_RETURN);
            if (reader == Reader::menu) {
                EXPECT_EQ(keyed.reader.pollAction(), actionNone)
                    << "Select ran the highlighted entry";
            } else {
                refreshKeys();
            }
            EXPECT_TRUE(keyed.reader.takeWindowTogglePress());
            EXPECT_FALSE(keyed.reader.takeWindowTogglePress()) << "the toggle was reported twice";
            releaseKey(alt);
        }
        for (const SDL_Scancode control : {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}) {
            SCOPED_TRACE(control);
            pressKey(control);
            pressKey(SDL_SCANCODE_R);
            if (reader == Reader::menu) {
                EXPECT_EQ(keyed.reader.pollAction(), actionNone) << "the menu saw keypad key D";
                EXPECT_FALSE(keyed.reader.takeRomActionPress(RomAction::restart))
                    << "no rom to restart";
            } else {
                refreshKeys();
                EXPECT_EQ(keyed.machine.keys[0xD], 0) << "the rom saw keypad key D";
                EXPECT_TRUE(keyed.reader.takeRomActionPress(RomAction::restart));
            }
            releaseKey(SDL_SCANCODE_R);
            releaseKey(control);
            refreshKeys();
        }
    }
    // Released, the modifiers leave the keys their plain actions.
    tapKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(keyed.reader.pollAction(), actionSelect);
    pressKey(SDL_SCANCODE_R);
    refreshKeys();
    EXPECT_EQ(keyed.machine.keys[0xD], 1);
    releaseKey(SDL_SCANCODE_R);
    refreshKeys();
    EXPECT_FALSE(keyed.reader.takeWindowTogglePress());
    EXPECT_FALSE(keyed.reader.takeRomActionPress(RomAction::restart));
}

// Control with F12 records (either Control key), and takes no screenshot; F12 alone still does.
TEST_F(KeyStateTest, ControlWithTheScreenshotKeyRecordsInsteadOfAScreenshot) {
    for (const SDL_Scancode control : {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}) {
        SCOPED_TRACE(control);
        pressKey(control);
        tapKey(SDL_SCANCODE_F12);
        refreshKeys();
        EXPECT_TRUE(keyed.reader.takeRomActionPress(RomAction::record));
        EXPECT_FALSE(keyed.reader.takeRomActionPress(RomAction::screenshot));
        releaseKey(control);
        refreshKeys();
    }
    tapKey(SDL_SCANCODE_F12);
    refreshKeys();
    EXPECT_TRUE(keyed.reader.takeRomActionPress(RomAction::screenshot));
    EXPECT_FALSE(keyed.reader.takeRomActionPress(RomAction::record));
}

// A modifier held changes only its chord's key: the rom still sees every other keypad key, and
// a keypad key D held before Control went down is held on.
TEST_F(KeyStateTest, AModifierLeavesTheOtherKeysAlone) {
    pressKey(SDL_SCANCODE_R);
    refreshKeys();
    pressKey(SDL_SCANCODE_LCTRL);
    pressKey(SDL_SCANCODE_LALT);
    pressKey(SDL_SCANCODE_W);
    refreshKeys();
    std::array<std::uint8_t, 16> expected{};
    expected[0xD] = 1;
    expected[5] = 1;
    EXPECT_EQ(keypadState(), expected);
    EXPECT_FALSE(keyed.reader.takeRomActionPress(RomAction::restart));
    for (const SDL_Scancode key :
         {SDL_SCANCODE_R, SDL_SCANCODE_W, SDL_SCANCODE_LCTRL, SDL_SCANCODE_LALT}) {
        releaseKey(key);
    }
    refreshKeys();
    EXPECT_EQ(keypadState(), (std::array<std::uint8_t, 16>{}));
}

} // namespace
