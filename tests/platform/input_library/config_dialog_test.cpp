/*
 * Works the key configuration dialog on a private X server and then checks what a player would
 * notice: which action a key polls as, and what the settings file holds. Each test hands
 * configureWith a list of steps that run while the dialog is open; the code after that call runs
 * once the dialog has been answered. SetUp gives each test a new config folder, window and input
 * library, so a map stored by one test never reaches the next. The dialog gets its keys as evdev
 * codes, while the main window's keys are SDL events queued by tap.
 */
#include "input/input_init.h"
#include "input/key_state.h"
#include "platform/gtk/modal.h"
#include "platform/input_library/joyvex.h"
#include "platform/window/window.h"
#include "tests/input/virtual_pad.h"
#include "tests/platform/input_library/dialog_driver.h"
#include "tests/support/private_display.h"

#include <SDL.h>
#include <algorithm>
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
// pressKeyInDialog takes evdev codes and tap takes SDL scancodes, so one key has two numbers in
// these tests. K is 37 here, which X11 shows as keycode 37 + 8 = 45.
constexpr guint16 evdevK = 37;
constexpr guint16 evdevJ = 36;

// One server for the suite: the dialogs of every test show on it.
PrivateDisplay xServer;

// Queues a whole press and release for the main window's side of the input. SDL_PushEvent copies
// the event, so the same struct can be changed into the key-up, which keeps the scancode set for
// the key-down.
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
    // The environment has to be set before the first SetUp, because SDL and GTK read it when they
    // start. The x11 driver puts the main window on the private server, and the memory backend
    // keeps GSettings away from the user's stored desktop settings.
    static void SetUpTestSuite() {
        ASSERT_TRUE(xServer.start()) << "Xvfb did not start";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
    }

    static void TearDownTestSuite() { xServer.stop(); }

    // Polls the actions that the queued keys stand for. It is a member of the fixture, so each
    // test starts with a new reader.
    KeyReader keyReader;

    void SetUp() override {
        // mkdtemp writes the folder's final name over the six X's, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/tavik-dialog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        configHome = pattern;
        // Set before initInput, which takes a stored map from this folder: otherwise a test would
        // start on the map of whoever runs it.
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        // The window comes before the input library, which cannot start without one.
        ASSERT_TRUE(createMainWindow(nullptr, nullptr, true)) << lastWindowError();
        ASSERT_TRUE(gtkReady()) << "no X server on " << xServer.name();
        ASSERT_TRUE(initInput());
    }

    // Takes things down in the reverse order of SetUp: the library before the window it works
    // with, and the window before SDL itself. The folder goes last, when nothing is left that
    // would write to it.
    void TearDown() override {
        JV_Destroy();
        destroyMainWindow();
        SDL_Quit();
        std::filesystem::remove_all(configHome);
    }

    // Stands for leaving the program and starting it again, as far as the keys go: what acts after
    // this call must have come from the settings file. Returns whether the library started.
    bool restartInput() {
        JV_Destroy();
        return initInput();
    }

    // Returns the whole settings file as text. A file that is not there gives an empty string, so
    // a search in it fails and the test's message shows nothing stored.
    std::string storedMap() const {
        std::stringstream text;
        text << std::ifstream(configHome + "/Brannick/Tavik.conf").rdbuf();
        return text.str();
    }

    std::string configHome;
};

// Returns the first label text that is not empty among the direct children of the content area, or
// an empty string when there is none. Labels nested deeper, such as those within buttons, are not
// looked at.
std::string hintOf(GtkWidget* dialog) {
    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    GList* children = gtk_container_get_children(GTK_CONTAINER(content));
    std::string text;
    for (GList* child = children; child != nullptr && text.empty(); child = child->next) {
        if (GTK_IS_LABEL(child->data)) {
            text = gtk_label_get_text(GTK_LABEL(child->data));
        }
    }
    // The list's cells belong to the caller but the widgets in them do not, so the list is freed
    // and the children are left alone.
    g_list_free(children);
    return text;
}

// The list of the actions, which scrolls inside the dialog.
GtkScrolledWindow* listOf(GtkWidget* dialog) {
    // Looks among the direct children only and returns null when no scrolled window is there,
    // which escapePurposeCutOff reports as not shown yet.
    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    GList* children = gtk_container_get_children(GTK_CONTAINER(content));
    GtkScrolledWindow* list = nullptr;
    for (GList* child = children; child != nullptr && list == nullptr; child = child->next) {
        if (GTK_IS_SCROLLED_WINDOW(child->data)) {
            list = GTK_SCROLLED_WINDOW(child->data);
        }
    }
    g_list_free(children);
    return list;
}

// How many pixels of the escape action's "What it does" lie past the right edge of the list as
// it shows now; -1 before the list is on the screen.
int escapePurposeCutOff(GtkWidget* dialog) {
    GtkScrolledWindow* list = listOf(dialog);
    // GTK gives a widget that has not been laid out yet a size of 1 by 1, so a width of 1 or less
    // means there is nothing to measure so far.
    if (list == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(list)) ||
        gtk_widget_get_allocated_width(GTK_WIDGET(list)) <= 1) {
        return -1;
    }
    GtkTreeView* view = GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(list)));
    GtkTreeViewColumn* purpose = gtk_tree_view_get_column(view, 3);
    // Measures the text in the view's own font. The column's width would not do, since a column
    // that is too narrow still reports a width. The layout belongs to the caller and is released
    // below.
    PangoLayout* text =
        gtk_widget_create_pango_layout(GTK_WIDGET(view), shownControl(dialog, "Escape", 3).c_str());
    int textWidth = 0;
    pango_layout_get_pixel_size(text, &textWidth, nullptr);
    g_object_unref(text);
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(purpose));
    int padding = 0;
    // The text starts to the right of the column's edge by the renderer's padding, so the padding
    // counts towards where the text ends.
    gtk_cell_renderer_get_padding(GTK_CELL_RENDERER(cells->data), &padding, nullptr);
    g_list_free(cells);
    GtkAdjustment* across = gtk_scrolled_window_get_hadjustment(list);
    // The scroll position plus the visible width gives the last content pixel on view. With
    // position 0, a page of 600, a column at 420, padding 2 and text 190 wide, the text ends at
    // 612 and 12 pixels are cut off.
    const int shownRight =
        static_cast<int>(gtk_adjustment_get_value(across) + gtk_adjustment_get_page_size(across));
    const int textRight = gtk_tree_view_column_get_x_offset(purpose) + padding + textWidth;
    // Room to spare gives a negative difference, which counts as nothing cut off, so the list may
    // be wider than its text.
    return std::max(0, textRight - shownRight);
}

// The dialog is as wide as its list: every column shows whole, the escape action's long "What it
// does" included, with nothing cut off at the right or hidden past a scroll, once GTK has
// measured the rows (it measures those out of sight after the dialog opened).
TEST_F(ConfigDialogTest, EveryColumnShowsWhole) {
    int cutOff = -1;
    int dialogWidth = 0;
    int ticks = 0;
    configureWith({
        [&](GtkWidget* dialog) {
            cutOff = escapePurposeCutOff(dialog);
            dialogWidth = gtk_widget_get_allocated_width(dialog);
            // Asked again on each tick until nothing is cut off. The 50th failed tick gives up, so
            // a dialog that stays too narrow ends in a failed check below and not in an endless
            // wait.
            return cutOff == 0 || ++ticks == 50;
        },
        answer(GTK_RESPONSE_CANCEL),
    });
    EXPECT_EQ(cutOff, 0) << "pixels of the escape action's purpose cut off (-1: never shown)";
    EXPECT_LE(dialogWidth, 1024) << "wider than the screen";
}

TEST_F(ConfigDialogTest, AKeyAndAGamepadButtonPickedInTheDialogHoldForGood) {
    // The pad is attached before the dialog opens and stays open until the end of the test, as the
    // steps press its button through this handle.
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
            EXPECT_EQ(shownControl(dialog, "Key 5", 1), "K");
            // K ended the first wait, so the row must be activated again before a gamepad button
            // can be picked for it.
            activateRow(dialog, "Key 5");
            return true;
        },
        [pad](GtkWidget*) {
            // This only sets the state of the virtual device. The next step therefore asks on each
            // tick until column 2 shows Y, instead of expecting it at once.
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, SDL_PRESSED);
            return true;
        },
        [](GtkWidget* dialog) { return shownControl(dialog, "Key 5", 2) == "Y"; },
        [pad](GtkWidget* dialog) {
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, SDL_RELEASED);
            // A gamepad control drives one action at a time: giving Y to key 5 must leave key 9
            // without one.
            EXPECT_EQ(shownControl(dialog, "Key 9", 2), "(none)") << "Y drives two actions";
            return true;
        },
        answer(GTK_RESPONSE_OK),
    });

    tap(SDL_SCANCODE_K);
    EXPECT_EQ(keyReader.pollAction(), 5);
    // An entry is the action's code, then its key, then its gamepad control after a semicolon. Key
    // 0 has code 9, so key 5 is 9 + 5 = 14.
    EXPECT_NE(storedMap().find("Code 14=K;y"), std::string::npos) << storedMap();
    ASSERT_TRUE(restartInput());
    tap(SDL_SCANCODE_K);
    EXPECT_EQ(keyReader.pollAction(), 5);
    // W is key 5's default key. If it still acted after the restart, the stored map would have
    // been added to the defaults instead of replacing them.
    tap(SDL_SCANCODE_W);
    EXPECT_EQ(keyReader.pollAction(), actionNone);
    SDL_JoystickClose(pad);
}

TEST_F(ConfigDialogTest, DoubleClickOnAnActionStartsItsRemap) {
    configureWith({
        [](GtkWidget* dialog) {
            doubleClickRow(dialog, "Key 5");
            pressKeyInDialog(dialog, evdevK);
            return true;
        },
        [](GtkWidget* dialog) {
            EXPECT_EQ(shownControl(dialog, "Key 5", 1), "K") << "the double-click started no remap";
            // A single click while an action waits still cancels the wait.
            activateRow(dialog, "Key 6");
            // This double-click comes while key 6 waits. It has to end that wait and start key 7's
            // own, so that J goes to key 7 and key 6 keeps E.
            doubleClickRow(dialog, "Key 7");
            pressKeyInDialog(dialog, evdevJ);
            return true;
        },
        [](GtkWidget* dialog) {
            EXPECT_EQ(shownControl(dialog, "Key 6", 1), "E");
            EXPECT_EQ(shownControl(dialog, "Key 7", 1), "J");
            return true;
        },
        answer(GTK_RESPONSE_OK),
    });
    tap(SDL_SCANCODE_K);
    EXPECT_EQ(keyReader.pollAction(), 5);
    tap(SDL_SCANCODE_J);
    EXPECT_EQ(keyReader.pollAction(), 7);
}

// Escape while an action waits cancels the wait; it never takes Escape from the escape action.
TEST_F(ConfigDialogTest, EscapeWhileARemapWaitsCancelsIt) {
    configureWith({
        [](GtkWidget* dialog) {
            activateRow(dialog, "Key F");
            // Escape already belongs to the escape action, so taking it as key F's new key would
            // leave that action without one. The next step checks that neither row has changed.
            pressKeyInDialog(dialog, evdevEscape);
            return true;
        },
        [](GtkWidget* dialog) {
            EXPECT_EQ(shownControl(dialog, "Key F", 1), "V");
            EXPECT_EQ(shownControl(dialog, "Escape", 1), "Escape");
            // The wait is over: the next key is no candidate.
            pressKeyInDialog(dialog, evdevK);
            EXPECT_EQ(shownControl(dialog, "Key F", 1), "V");
            return true;
        },
        answer(GTK_RESPONSE_OK),
    });
    tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(keyReader.pollAction(), actionEscape);
    tap(SDL_SCANCODE_V);
    // A keypad key polls as the value of its hex digit, so key F gives 15.
    EXPECT_EQ(keyReader.pollAction(), 15);
}

// The escape action's key taken by another action: OK is refused, with the reason, until the
// escape action has a key again.
TEST_F(ConfigDialogTest, OkIsRefusedWhileTheEscapeActionHasNoKey) {
    configureWith({
        [](GtkWidget* dialog) {
            activateRow(dialog, "Escape");
            // K goes to the escape action first so that the next step can take it away again by
            // giving the same key to key 0.
            pressKeyInDialog(dialog, evdevK);
            return true;
        },
        [](GtkWidget* dialog) {
            activateRow(dialog, "Key 0");
            pressKeyInDialog(dialog, evdevK);
            // Read in the same step as the press, so the key must have been handled by the time
            // pressKeyInDialog returns.
            EXPECT_EQ(shownControl(dialog, "Escape", 1), "(none)");
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
            return true;
        },
        [](GtkWidget* dialog) {
            // Checked one step after the response, once the dialog has had the chance to close. J
            // then gives the escape action a key, and the last step's OK is accepted.
            EXPECT_TRUE(gtk_widget_get_visible(dialog)) << "OK closed the dialog";
            EXPECT_NE(hintOf(dialog).find("needs a key"), std::string::npos) << hintOf(dialog);
            activateRow(dialog, "Escape");
            pressKeyInDialog(dialog, evdevJ);
            return true;
        },
        answer(GTK_RESPONSE_OK),
    });
    tap(SDL_SCANCODE_J);
    EXPECT_EQ(keyReader.pollAction(), actionEscape);
    tap(SDL_SCANCODE_K);
    EXPECT_EQ(keyReader.pollAction(), 0);
    // Only the keyboard half changed hands: the gamepad control "back" stayed with the escape
    // action throughout.
    EXPECT_NE(storedMap().find("Escape=J;back"), std::string::npos) << storedMap();
}

// Every action under its heading, named with what it does; the stored names stay the codes.
TEST_F(ConfigDialogTest, ActionsAreListedUnderHeadingsWithWhatTheyDo) {
    std::vector<std::string> rows;
    configureWith({
        [&rows](GtkWidget* dialog) {
            // The rows are copied out while the dialog is open and compared after it has closed.
            // The OK that follows stores the map although nothing was changed, and the checks on
            // the stored text rely on that.
            rows = shownRows(dialog);
            return true;
        },
        answer(GTK_RESPONSE_OK),
    });
    std::vector<std::string> expected = {"Keypad"};
    for (const char* key :
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"}) {
        expected.push_back(std::string("  Key ") + key + ": A key of the rom's keypad");
    }
    for (const char* row : {
             "Menu",
             "  Up: Moves the menu's highlight up",
             "  Down: Moves the menu's highlight down",
             "  Left: Does nothing yet",
             "  Right: Does nothing yet",
             "  Escape: Leaves the running rom for the menu; at the menu, quits",
             "  Select: Runs the highlighted menu entry",
             "Emulator",
             "  Step in or out: Paused, runs one instruction; with Shift, up to the current "
             "call's return",
             "  Step over: Paused, runs one instruction, a call as a whole; with Shift, steps "
             "back one",
             "  Save modifier 1: Held with a state slot's key, saves the slot",
             "  Save modifier 2: Held with a state slot's key, saves the slot",
         }) {
        expected.push_back(row);
    }
    for (const char* slot : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
        expected.push_back(std::string("  State slot ") + slot +
                           ": Loads the rom's state from this slot; with Shift, saves it");
    }
    expected.push_back("  Screenshot: Writes the emulated display as a PNG image and says where; "
                       "with Control, starts or ends a recording");
    expected.push_back("  Fast forward: Held, runs the rom as fast as the machine can, silent");
    expected.push_back("  Restart rom: Reloads the running rom from its file and starts it again");
    expected.push_back("  Mute: Silences the sound, or brings it back");
    expected.push_back(
        "  Speed indicator: Shows or hides the frames and instructions per second in a corner");
    expected.push_back(
        "  Keys of the game: Shows the keypad on the keyboard and what the rom's keys do");
    for (const char* row : {
             "  Pause: Pauses the rom and opens the debugger; again, runs on to a breakpoint",
             "  Pause 2: Pauses the rom and opens the debugger; again, runs on to a breakpoint",
             "  Debugger page up: In the debugger, moves the cursor a page up",
             "  Debugger page down: In the debugger, moves the cursor a page down",
             "  Breakpoint: In the debugger, sets or clears a breakpoint on the cursor's line",
             "  Breakpoint 2: In the debugger, sets or clears a breakpoint on the cursor's line",
             "  Rewind: Held, runs the last minute of play backwards; released, plays on from "
             "there",
             "  Alt modifier 1: Held with Select, switches between full screen and a window",
             "  Alt modifier 2: Held with Select, switches between full screen and a window",
             "  Control modifier 1: Held with keypad key D, restarts the running rom; with "
             "Screenshot, records",
             "  Control modifier 2: Held with keypad key D, restarts the running rom; with "
             "Screenshot, records",
         }) {
        expected.push_back(row);
    }
    EXPECT_EQ(rows, expected);
    const std::string stored = storedMap();
    // Two actions can share a code, and the second one's entry then gets " #2", since a name in a
    // key file group holds one value. The search matches the start of an entry, so "Code 24=V;"
    // fits whatever follows the semicolon. A minus after an axis such as lefty gives its
    // direction.
    for (const char* name : {"Code 9=X;b", "Code 24=V;", "Code 25=Return;start",
                             "Code 28=Left Shift;", "Code 28 #2=Right Shift;", "Code 29=F1;",
                             "Code 37=F9;", "Menu up=Up;lefty-", "Escape=Escape;back"}) {
        EXPECT_NE(stored.find(name), std::string::npos) << name << " in\n" << stored;
    }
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
    // The W queued while the dialog was open must have been dropped. It would poll as 5 here if it
    // had been kept.
    EXPECT_EQ(keyReader.pollAction(), actionNone);
    tap(SDL_SCANCODE_K);
    EXPECT_EQ(keyReader.pollAction(), actionNone);
    tap(SDL_SCANCODE_X);
    EXPECT_EQ(keyReader.pollAction(), 0);
    // The test began with an empty config folder, so a settings file here could only come from the
    // cancelled dialog.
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
    // Stores a changed map first, so that the second dialog opens on K and the button has
    // something to restore. The gamepad half stays "a", as only the key was picked.
    ASSERT_NE(storedMap().find("Code 14=K;a"), std::string::npos) << storedMap();
    configureWith({
        [](GtkWidget* dialog) {
            EXPECT_EQ(shownControl(dialog, "Key 5", 1), "K");
            clickButton(dialog, "_Restore defaults");
            // The defaults show in the row at once, but it is the OK after this step that stores
            // them and makes W act.
            EXPECT_EQ(shownControl(dialog, "Key 5", 1), "W");
            return true;
        },
        answer(GTK_RESPONSE_OK),
    });
    tap(SDL_SCANCODE_W);
    EXPECT_EQ(keyReader.pollAction(), 5);
    EXPECT_NE(storedMap().find("Code 14=W;a"), std::string::npos) << storedMap();
}

} // namespace
