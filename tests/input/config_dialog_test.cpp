#include "input/input_init.h"
#include "input/joyvex.h"
#include "input/key_state.h"
#include "platform/gtk/modal.h"
#include "platform/window/window.h"

#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The key configuration driven as a user would: on an X server of the test's own (Xvfb), the
// test picks rows, presses keys and gamepad buttons and answers the dialog from GLib timeouts
// while JV_ConfigDevices runs the dialog.

namespace {

constexpr guint stepIntervalMs = 40;

// Linux evdev codes of the keys the tests press (X11 adds 8).
constexpr guint16 evdevEscape = 1;
constexpr guint16 evdevK = 37;

pid_t xServer = -1;
std::string display;

GtkWidget* findDialog() {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        if (GTK_IS_DIALOG(window) && gtk_widget_get_visible(window)) {
            found = window;
        }
    }
    g_list_free(windows);
    return found;
}

template <typename Type>
void collect(GtkWidget* widget, GType type, std::vector<Type*>* found) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) {
        found->push_back(reinterpret_cast<Type*>(widget));
    }
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child != nullptr; child = child->next) {
            collect(GTK_WIDGET(child->data), type, found);
        }
        g_list_free(children);
    }
}

GtkTreeView* actionList(GtkWidget* dialog) {
    std::vector<GtkTreeView*> views;
    collect(dialog, GTK_TYPE_TREE_VIEW, &views);
    return views.size() == 1 ? views[0] : nullptr;
}

int rowOf(GtkWidget* dialog, const std::string& action) {
    GtkTreeModel* model = gtk_tree_view_get_model(actionList(dialog));
    GtkTreeIter row;
    int index = 0;
    for (bool valid = gtk_tree_model_get_iter_first(model, &row); valid;
         valid = gtk_tree_model_iter_next(model, &row), ++index) {
        gchar* name = nullptr;
        gtk_tree_model_get(model, &row, 0, &name, -1);
        bool match = action == name;
        g_free(name);
        if (match) {
            return index;
        }
    }
    return -1;
}

// The text of `action`'s row in column 1 (key) or 2 (gamepad).
std::string shownControl(GtkWidget* dialog, const std::string& action, int column) {
    GtkTreeModel* model = gtk_tree_view_get_model(actionList(dialog));
    GtkTreeIter row;
    if (!gtk_tree_model_iter_nth_child(model, &row, nullptr, rowOf(dialog, action))) {
        return "";
    }
    gchar* text = nullptr;
    gtk_tree_model_get(model, &row, column, &text, -1);
    std::string shown = text;
    g_free(text);
    return shown;
}

void activateRow(GtkWidget* dialog, const std::string& action) {
    GtkTreeView* view = actionList(dialog);
    GtkTreePath* path = gtk_tree_path_new_from_indices(rowOf(dialog, action), -1);
    gtk_tree_view_row_activated(view, path, gtk_tree_view_get_column(view, 0));
    gtk_tree_path_free(path);
}

void pressKeyInDialog(GtkWidget* dialog, guint16 evdev) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(dialog)));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.hardware_keycode = static_cast<guint16>(evdev + 8);
    event->key.keyval = GDK_KEY_VoidSymbol;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

void clickButton(GtkWidget* dialog, const std::string& label) {
    std::vector<GtkButton*> buttons;
    collect(dialog, GTK_TYPE_BUTTON, &buttons);
    for (GtkButton* button : buttons) {
        const gchar* text = gtk_button_get_label(button);
        if (text != nullptr && label == text) {
            gtk_button_clicked(button);
            return;
        }
    }
    ADD_FAILURE() << "no button " << label;
}

// A step returns true when it is done; a step waiting for something returns false and is
// asked again on the next tick.
using Step = std::function<bool(GtkWidget* dialog)>;

struct Script {
    std::vector<Step> steps;
    std::size_t next = 0;
    int ticks = 0;
};

gboolean runStep(gpointer data) {
    auto& script = *static_cast<Script*>(data);
    GtkWidget* dialog = findDialog();
    // A dialog that never does what the script waits for is closed after about ten seconds.
    if (++script.ticks > 250 && dialog != nullptr) {
        ADD_FAILURE() << "step " << script.next << " never completed";
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        return G_SOURCE_REMOVE;
    }
    if (dialog == nullptr || actionList(dialog) == nullptr) {
        return G_SOURCE_CONTINUE;
    }
    if (script.next < script.steps.size() && script.steps[script.next](dialog)) {
        ++script.next;
    }
    return script.next < script.steps.size() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

// Runs the configuration with `steps`; the last step answers the dialog.
void configureWith(std::vector<Step> steps) {
    Script script{std::move(steps)};
    guint source = g_timeout_add(stepIntervalMs, runStep, &script);
    JV_ConfigDevices();
    if (script.next < script.steps.size()) {
        g_source_remove(source);
    }
    EXPECT_EQ(script.next, script.steps.size()) << "the dialog closed before the script ended";
}

Step answer(GtkResponseType response) {
    return [response](GtkWidget* dialog) {
        gtk_dialog_response(GTK_DIALOG(dialog), response);
        return true;
    };
}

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
    // Xvfb picks a free display and names it on a pipe, so that test programs running side by
    // side never share one.
    static void SetUpTestSuite() {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        xServer = fork();
        if (xServer == 0) {
            close(pipeEnds[0]);
            std::string fd = std::to_string(pipeEnds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        char number[16] = {};
        ssize_t length = read(pipeEnds[0], number, sizeof number - 1);
        close(pipeEnds[0]);
        ASSERT_GT(length, 0) << "Xvfb did not start";
        display = ":" + std::to_string(std::atoi(number));
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
    }

    static void TearDownTestSuite() {
        if (xServer > 0) {
            kill(xServer, SIGTERM);
            waitpid(xServer, nullptr, 0);
        }
    }

    void SetUp() override {
        char pattern[] = "/tmp/tavik-dialog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        configHome = pattern;
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        ASSERT_TRUE(createMainWindow(nullptr, true)) << lastWindowError();
        ASSERT_TRUE(gtkReady()) << "no X server on " << display;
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

    std::string storedMap() const {
        std::stringstream text;
        text << std::ifstream(configHome + "/Brannick/Tavik.conf").rdbuf();
        return text.str();
    }

    std::string configHome;
};

TEST_F(ConfigDialogTest, AKeyAndAGamepadButtonPickedInTheDialogHoldForGood) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(device);

    configureWith({
        [](GtkWidget* dialog) {
            activateRow(dialog, "Key 5");
            pressKeyInDialog(dialog, evdevK);
            return true;
        },
        [](GtkWidget* dialog) {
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
            EXPECT_EQ(shownControl(dialog, "Key 9", 2), "(none)") << "Y drives two actions";
            // While an action waits, Escape is a key like any other, not the dialog's cancel.
            activateRow(dialog, "Key F");
            pressKeyInDialog(dialog, evdevEscape);
            return true;
        },
        [](GtkWidget* dialog) {
            EXPECT_EQ(shownControl(dialog, "Key F", 1), "Escape");
            EXPECT_EQ(shownControl(dialog, "Escape", 1), "(none)");
            return true;
        },
        answer(GTK_RESPONSE_OK),
    });

    tap(SDL_SCANCODE_K);
    EXPECT_EQ(pollAction(), 5);
    EXPECT_NE(storedMap().find("Code 14=K;y"), std::string::npos) << storedMap();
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
    tap(SDL_SCANCODE_W);
    EXPECT_EQ(pollAction(), 5);
    EXPECT_NE(storedMap().find("Code 14=W;a"), std::string::npos) << storedMap();
}

} // namespace
