/*
 * Works the key configuration dialog with scripted steps and then checks what the input library
 * makes of the result. The tests hand configureWith a list of steps that pick rows, press keys or
 * pad buttons and read the shown controls, ending with the answer to the dialog. Afterwards tapped
 * keys are read back through pollAction, and the settings file is searched or checked for absence.
 * The X server is shared by the suite, while the window, the input library and the configuration
 * folder are made anew for each test.
 */
#include "input/input_init.h"
#include "input/joyvex.h"
#include "input/key_state.h"
#include "platform/gtk/modal.h"
#include "platform/window/window.h"
#include "tests/input/dialog_driver.h"
#include "tests/input/virtual_pad.h"
#include "tests/support/private_display.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

// The key configuration worked as a user would, on an X server of the test's own (Xvfb).

namespace {

// Linux evdev codes of the keys the tests press (X11 adds 8).
constexpr guint16 evdevEscape = 1;
constexpr guint16 evdevK = 37;

// One server for the suite: the dialogs of every test show on it.
PrivateDisplay xServer;

// One event serves for both pushes, since SDL copies an event into its queue.
void tap(SDL_Scancode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    SDL_PushEvent(&event);
}

class ConfigDialogTest : public ::testing::Test {
  protected:
    // The server must run and the variables must be set before SetUp opens a window. The memory
    // backend keeps GTK from reading or changing the user's own desktop settings.
    static void SetUpTestSuite() {
        ASSERT_TRUE(xServer.start()) << "Xvfb did not start";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
    }

    static void TearDownTestSuite() { xServer.stop(); }

    void SetUp() override {
        char pattern[] = "/tmp/tavik-dialog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        configHome = pattern;
        // Set before initInput, so that the library starts on an empty folder and the default map.
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        ASSERT_TRUE(createMainWindow(nullptr, true)) << lastWindowError();
        ASSERT_TRUE(gtkReady()) << "no X server on " << xServer.name();
        ASSERT_TRUE(initInput());
    }

    void TearDown() override {
        JV_Destroy();
        destroyMainWindow();
        SDL_Quit();
        std::filesystem::remove_all(configHome);
    }

    bool restartInput() {
        JV_Destroy();
        return initInput();
    }

    // A missing file gives an empty string, so a search in it fails as an ordinary expectation.
    std::string storedMap() const {
        std::stringstream text;
        text << std::ifstream(configHome + "/Brannick/Tavik.conf").rdbuf();
        return text.str();
    }

    std::string configHome;
};

TEST_F(ConfigDialogTest, AKeyAndAGamepadButtonPickedInTheDialogHoldForGood) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
    SDL_Joystick* pad = attachVirtualPad();
    ASSERT_NE(pad, nullptr) << SDL_GetError();

    configureWith({
        [](GtkWidget* dialog) {
            activateRow(dialog, "Key 5");
            pressKeyInDialog(dialog, evdevK);
            return true;
        },
        [](GtkWidget* dialog) {
            // Column 1 is the keyboard key and column 2 the gamepad button. The row is activated a
            // second time to pick the button as well.
            EXPECT_EQ(shownControl(dialog, "Key 5", 1), "K");
            activateRow(dialog, "Key 5");
            return true;
        },
        [pad](GtkWidget*) {
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, SDL_PRESSED);
            return true;
        },
        [](GtkWidget* dialog) { return shownControl(dialog, "Key 5", 2) == "Y"; },
        [pad](GtkWidget* dialog) {
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, SDL_RELEASED);
            // Y is key 9's button by default, so giving it to key 5 has to take it away there.
            EXPECT_EQ(shownControl(dialog, "Key 9", 2), "(none)") << "Y drives two actions";
            // While an action waits, Escape is a key like any other, not the dialog's cancel.
            activateRow(dialog, "Key F");
            pressKeyInDialog(dialog, evdevEscape);
            return true;
        },
        [](GtkWidget* dialog) {
            EXPECT_EQ(shownControl(dialog, "Key F", 1), "Escape");
            // The same rule for keyboard keys: Escape now belongs to key F, which leaves the
            // Escape action without a key.
            EXPECT_EQ(shownControl(dialog, "Escape", 1), "(none)");
            return true;
        },
        answer(GTK_RESPONSE_OK),
    });

    tap(SDL_SCANCODE_K);
    EXPECT_EQ(pollAction(), 5);
    EXPECT_NE(storedMap().find("Code 14=K;y"), std::string::npos) << storedMap();
    // A fresh start shows that the map outlives the library that the dialog changed. W, the former
    // key of 5, now does nothing, and the Escape key yields 15, which is key F, instead of the
    // escape action.
    ASSERT_TRUE(restartInput());
    tap(SDL_SCANCODE_K);
    EXPECT_EQ(pollAction(), 5);
    tap(SDL_SCANCODE_W);
    EXPECT_EQ(pollAction(), actionNone);
    tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(pollAction(), 15);
    SDL_JoystickClose(pad);
}

TEST_F(ConfigDialogTest, CancelKeepsTheMapAndNothingTypedMeanwhileActs) {
    configureWith({
        [](GtkWidget* dialog) {
            activateRow(dialog, "Key 0");
            pressKeyInDialog(dialog, evdevK);
            tap(SDL_SCANCODE_W); // as if it had reached the main window meanwhile
            return true;
        },
        [](GtkWidget* dialog) { return shownControl(dialog, "Key 0", 1) == "K"; },
        answer(GTK_RESPONSE_CANCEL),
    });
    // A leaked W would show up here as action 5. K then has to be unbound and X still has to play
    // key 0, as before the dialog.
    EXPECT_EQ(pollAction(), actionNone);
    tap(SDL_SCANCODE_K);
    EXPECT_EQ(pollAction(), actionNone);
    tap(SDL_SCANCODE_X);
    EXPECT_EQ(pollAction(), 0);
    EXPECT_FALSE(std::filesystem::exists(configHome + "/Brannick/Tavik.conf"));
}

TEST_F(ConfigDialogTest, RestoreDefaultsBringsBackTheActionMapsKeys) {
    configureWith({
        [](GtkWidget* dialog) {
            activateRow(dialog, "Key 5");
            pressKeyInDialog(dialog, evdevK);
            return true;
        },
        answer(GTK_RESPONSE_OK),
    });
    // Just the keyboard half of the entry has changed; the button stays at its default, a.
    ASSERT_NE(storedMap().find("Code 14=K;a"), std::string::npos) << storedMap();
    configureWith({
        [](GtkWidget* dialog) {
            EXPECT_EQ(shownControl(dialog, "Key 5", 1), "K");
            clickButton(dialog, "_Restore defaults");
            EXPECT_EQ(shownControl(dialog, "Key 5", 1), "W");
            return true;
        },
        answer(GTK_RESPONSE_OK),
    });
    // The library is not restarted here, so the restored key has to act in the running one.
    tap(SDL_SCANCODE_W);
    EXPECT_EQ(pollAction(), 5);
    EXPECT_NE(storedMap().find("Code 14=W;a"), std::string::npos) << storedMap();
}

} // namespace
