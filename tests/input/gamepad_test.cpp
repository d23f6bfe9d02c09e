/*
 * Drives the input code with a virtual SDL controller and checks what comes out: the machine's
 * keypad, the polled menu actions and the any-press check. A test changes the virtual joystick,
 * lets SDL_GameControllerUpdate turn the change into events, and then reads the result through
 * refreshKeys, pollAction or pollAnyPress. The pad is attached after the base fixture has started
 * the input library, so the library meets it as a late plug-in.
 */
#include "core/host.h"
#include "input/key_state.h"
#include "tests/input/input_fixture.h"
#include "tests/input/virtual_pad.h"

#include <functional>

namespace {

// A controller plugged in while Tavik runs: SDL's virtual joystick, typed as a game controller,
// so that SDL gives it a standard mapping and reports it like a real pad.
class GamepadTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        // SDL drops gamepad input while none of its windows has the focus, and the test's
        // hidden window never gets it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // SDL counts the starts of a subsystem, so this one is matched by the quit in TearDown
        // whether or not the library has started it too.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        joystick = attachVirtualPad();
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        SDL_GameControllerUpdate(); // delivers the plug-in to the library
    }

    // The joystick is closed while its subsystem still runs, and the base goes last because it
    // ends SDL as a whole. The null check covers a SetUp that stopped at a failed assertion, since
    // gtest calls TearDown even then.
    void TearDown() override {
        if (joystick != nullptr) {
            SDL_JoystickClose(joystick);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        InputTest::TearDown();
    }

    // SDL only stores the new state of a virtual button; the update is what reports it as an
    // event.
    void setButton(SDL_GameControllerButton button, bool pressed) {
        SDL_JoystickSetVirtualButton(joystick, button, pressed ? SDL_PRESSED : SDL_RELEASED);
        SDL_GameControllerUpdate();
    }

    // Each half has its own update. Set and cleared before a single update, the button would be up
    // again by then and no press would be reported.
    void tapButton(SDL_GameControllerButton button) {
        setButton(button, true);
        setButton(button, false);
    }

    void setAxis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick, axis, value);
        SDL_GameControllerUpdate();
    }

    SDL_Joystick* joystick = nullptr;
};

TEST_F(GamepadTest, ButtonsPlayTheKeypadKeys) {
    struct Case {
        SDL_GameControllerButton button;
        int key;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x2},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x8},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x4},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x6},
        {SDL_CONTROLLER_BUTTON_A, 0x5},
        {SDL_CONTROLLER_BUTTON_B, 0x0},
        {SDL_CONTROLLER_BUTTON_X, 0x7},
        {SDL_CONTROLLER_BUTTON_Y, 0x9},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x1},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x3},
    };
    // Each button is let go before the next, because lowestHeldKey names just one key: with Up (2)
    // still held, it would answer 2 while Down (8) is checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        setButton(c.button, true);
        refreshKeys();
        EXPECT_EQ(keyed.machine.keys[c.key], 1);
        EXPECT_EQ(keyed.machine.lowestHeldKey(), c.key);
        setButton(c.button, false);
        refreshKeys();
        EXPECT_EQ(keyed.machine.keys[c.key], 0);
    }
}

TEST_F(GamepadTest, TheStickStartAndBackDriveTheMenu) {
    setAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_EQ(keyed.reader.pollAction(), actionDown);
    setAxis(SDL_CONTROLLER_AXIS_LEFTY, 12000); // between the thresholds: still pushed
    EXPECT_EQ(keyed.reader.pollAction(), actionNone);
    setAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    setAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    EXPECT_EQ(keyed.reader.pollAction(), actionUp);
    setAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    setAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(keyed.reader.pollAction(), actionLibrary0);
    // With no stop at 0, this one change has to end the push to the left and start the one to the
    // right.
    setAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767); // straight across to the other side
    EXPECT_EQ(keyed.reader.pollAction(), actionLibrary1);
    setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);

    // The button is up again before the poll, so the action has to come from the recorded press
    // and not from the button's present state.
    tapButton(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(keyed.reader.pollAction(), actionSelect);
    tapButton(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(keyed.reader.pollAction(), actionEscape);
    // Nothing is left over: centring the stick and letting go of the buttons gave no actions of
    // their own.
    EXPECT_EQ(keyed.reader.pollAction(), actionNone);
}

TEST_F(GamepadTest, BackStopsTheRom) {
    setButton(SDL_CONTROLLER_BUTTON_BACK, true);
    refreshKeys();
    EXPECT_TRUE(keyed.stopRequested);
}

TEST_F(GamepadTest, AControllerPluggedInLaterIsHeardAndOneUnpluggedIsForgotten) {
    int device = -1;
    SDL_Joystick* second = attachVirtualPad(&device);
    ASSERT_NE(second, nullptr) << SDL_GetError();
    // Announces the new device first, so that the library can open it before its button changes.
    SDL_GameControllerUpdate();
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_GameControllerUpdate();
    // The action of a keypad button is the number of its key, here 5 for A.
    EXPECT_EQ(keyed.reader.pollAction(), 5);

    SDL_JoystickID id = SDL_JoystickInstanceID(second);
    SDL_JoystickClose(second);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    SDL_GameControllerUpdate();
    // SDL finds a controller by its instance ID only while it is open. The test has closed its own
    // handle, so null shows that the library let go of its one as well.
    EXPECT_EQ(SDL_GameControllerFromInstanceID(id), nullptr) << "the library kept it open";
}

// "Press any key to exit the emulator." means any: a key, a button or a click that drives no
// action ends the message as well as one that does; a key's repeat or release is no press.
TEST_F(GamepadTest, AnyKeyButtonOrClickIsAPressWhetherBoundOrNot) {
    EXPECT_FALSE(pollAnyPress());
    struct Case {
        const char* what;
        std::function<void()> act;
        bool press;
    };
    auto mouse = [](Uint32 type) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    };
    // The order matters: a repeat or a release follows the press it belongs to.
    const Case cases[] = {
        {"unbound key F1", [] { pressKey(SDL_SCANCODE_F1); }, true},
        {"its repeat", [] { repeatKey(SDL_SCANCODE_F1); }, false},
        {"its release", [] { releaseKey(SDL_SCANCODE_F1); }, false},
        {"bound key X", [] { tapKey(SDL_SCANCODE_X); }, true},
        {"left click", [&] { mouse(SDL_MOUSEBUTTONDOWN); }, true},
        {"click released", [&] { mouse(SDL_MOUSEBUTTONUP); }, false},
        {"unbound Guide button", [this] { setButton(SDL_CONTROLLER_BUTTON_GUIDE, true); }, true},
        {"Guide released", [this] { setButton(SDL_CONTROLLER_BUTTON_GUIDE, false); }, false},
        {"bound A button", [this] { tapButton(SDL_CONTROLLER_BUTTON_A); }, true},
    };
    for (const Case& c : cases) {
        c.act();
        SDL_PumpEvents();
        EXPECT_EQ(pollAnyPress(), c.press) << c.what;
        // A tap sends both a press and a release, and the two together still count once.
        EXPECT_FALSE(pollAnyPress()) << c.what << ": a press is reported once";
    }
}

} // namespace
