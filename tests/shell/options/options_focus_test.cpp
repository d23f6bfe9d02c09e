#include "platform/dialogs/dialogs.h"
#include "platform/gtk/modal.h"
#include "platform/message_box/message_box.h"
#include "platform/window/window.h"
#include "shell/app/program.h"
#include "shell/settings/options_dialog.h"
#include "shell/settings/options_template.h"
#include "tests/shell/options/settings_fixture.h"
#include "tests/support/options_gtk_driver.h"
#include "tests/support/private_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gdk/gdkx.h>
#include <thread>

// Whoever closes a dialog or a box, nested or not, the keyboard focus comes back to the window
// under it: the dialog it stood over, or the SDL main window, so that the menu hears keys again
// without a click. Each run of this program holds one X server, with the window manager that
// TAVIK_WINDOW_MANAGER names ("openbox") or with none.

namespace {

using namespace std::chrono_literals;

constexpr auto focusLimit = 10s;

class FocusEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        const char* manager = std::getenv("TAVIK_WINDOW_MANAGER");
        withManager = manager != nullptr && std::strcmp(manager, "openbox") == 0;
        if (!display.start(withManager ? PrivateDisplay::WindowManager::openbox
                                       : PrivateDisplay::WindowManager::none)) {
            return;
        }
        setenv("SDL_VIDEODRIVER", "x11", 1);
        connection = XOpenDisplay(display.name().c_str());
        started = connection != nullptr &&
                  createMainWindow([](WindowMessage, void*) {}, nullptr, true) && gtkReady();
        if (started) {
            showMainWindow();
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            started = SDL_GetWindowWMInfo(mainWindow, &info) && info.subsystem == SDL_SYSWM_X11;
            sdlWindow = info.info.x11.window;
        }
    }
    void TearDown() override {
        destroyMainWindow();
        if (connection != nullptr) {
            XCloseDisplay(connection);
        }
        display.stop();
    }

    PrivateDisplay display;
    bool withManager = false;
    bool started = false;
    Display* connection = nullptr;
    Window sdlWindow = 0;
};

auto* const desktop =
    static_cast<FocusEnvironment*>(testing::AddGlobalTestEnvironment(new FocusEnvironment));

Window focusedWindow() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(desktop->connection, &focus, &revert);
    return focus;
}

// Whether the keyboard focus is on `window` or on a window inside it, whose keys reach it as
// well: under a window manager GTK hands the focus it is given on to a small child window of
// its own dialog.
bool focusWithin(Window window) {
    Window at = focusedWindow();
    while (at != window) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (at == None || at == PointerRoot ||
            !XQueryTree(desktop->connection, at, &root, &parent, &children, &count)) {
            return false;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root) {
            return false;
        }
        at = parent;
    }
    return true;
}

// Waits for the focus to reach `window`; false when it has not after the limit.
bool focusReaches(Window window) {
    const auto deadline = std::chrono::steady_clock::now() + focusLimit;
    while (!focusWithin(window)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

Window xWindowOf(GtkWidget* window) {
    return GDK_WINDOW_XID(gtk_widget_get_window(window));
}

// Somewhere else than the main window, as after a click on another program.
void takeFocusAway() {
    XSetInputFocus(desktop->connection, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(desktop->connection, False);
}

void pressOk(GtkWidget* dialog) {
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
}

class FocusTest : public SettingsTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(desktop->started) << "no X server with the main window on it";
        ConfigHomeTest::SetUp();
        takeFocusAway();
    }
};

TEST_F(FocusTest, BoxOverTheMainWindowGivesItTheFocusBack) {
    whenShown([] { return shownWindowOfType(GTK_TYPE_MESSAGE_DIALOG); }, pressOk);
    messageBox(true, "Corrupt rom or not a chip8 rom.", "Tavik", BoxIcon::Error);
    EXPECT_TRUE(focusReaches(desktop->sdlWindow)) << "focus is on " << focusedWindow();
}

TEST_F(FocusTest, CancelledFileChooserGivesTheMainWindowTheFocusBack) {
    whenShown(
        [] { return shownWindowOfType(GTK_TYPE_FILE_CHOOSER_DIALOG); },
        [](GtkWidget* chooser) { gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL); });
    char path[260] = {};
    EXPECT_FALSE(openFileDialog(path, sizeof path, nullptr));
    EXPECT_TRUE(focusReaches(desktop->sdlWindow)) << "focus is on " << focusedWindow();
}

// The save fails (a plain file stands where the settings folder would be, even root cannot
// write through it), and its box stands over Options; once both are gone the focus is back on
// the main window.
TEST_F(FocusTest, SaveFailureBoxOverOptionsGivesTheMainWindowTheFocusBack) {
    std::ofstream(root + "/Brannick") << "in the way";
    bool boxSeen = false;
    whenShown([] { return shownWindowTitled("Options"); },
              [&boxSeen](GtkWidget* options) {
                  whenShown([] { return shownWindowOfType(GTK_TYPE_MESSAGE_DIALOG); },
                            [&boxSeen, options](GtkWidget* box) {
                                boxSeen = true;
                                EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(box)),
                                          GTK_WINDOW(options));
                                pressOk(box);
                            });
                  gtk_button_clicked(GTK_BUTTON(buttonLabelled(options, "OK")));
              });
    EXPECT_EQ(runTemplateDialog(optionsDialogTemplate, optionsDialogProc, &program), idOk);
    EXPECT_TRUE(boxSeen);
    EXPECT_TRUE(focusReaches(desktop->sdlWindow)) << "focus is on " << focusedWindow();
}

// While Options stays open, the colour chooser over it gives the focus back to Options.
TEST_F(FocusTest, ColourChooserOverOptionsGivesOptionsTheFocusBack) {
    bool optionsFocused = false;
    Window focusSeen = 0;
    whenShown([] { return shownWindowTitled("Options"); },
              [&optionsFocused, &focusSeen](GtkWidget* options) {
                  // The user answers the chooser once it has the keyboard, so the focus has
                  // surely left Options before it must come back.
                  whenShown(
                      [] {
                          GtkWidget* chooser = shownWindowOfType(GTK_TYPE_COLOR_CHOOSER_DIALOG);
                          return chooser != nullptr && gtk_widget_get_realized(chooser) &&
                                         focusWithin(xWindowOf(chooser))
                                     ? chooser
                                     : nullptr;
                      },
                      [](GtkWidget* chooser) {
                          gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
                      });
                  gtk_button_clicked(GTK_BUTTON(buttonLabelled(options, "Change pixel color")));
                  // Back from the chooser's own loop: once Options has the focus, it is closed.
                  // Where the focus was last seen tells, should it never come, where it went
                  // instead.
                  whenShown(
                      [options, &focusSeen] {
                          focusSeen = focusedWindow();
                          return focusWithin(xWindowOf(options)) ? options : nullptr;
                      },
                      [&optionsFocused](GtkWidget* focused) {
                          optionsFocused = true;
                          gtk_window_close(GTK_WINDOW(focused));
                      });
              });
    EXPECT_EQ(runTemplateDialog(optionsDialogTemplate, optionsDialogProc, &program), idCancel);
    EXPECT_TRUE(optionsFocused) << "focus stayed on " << focusSeen;
    EXPECT_TRUE(focusReaches(desktop->sdlWindow)) << "focus is on " << focusedWindow();
}

} // namespace
