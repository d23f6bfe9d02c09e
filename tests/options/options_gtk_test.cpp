/*
 * Runs the Options dialog for real and checks its widgets, the global settings and the settings
 * file. runTemplateDialog blocks in the dialog's own loop, so a test first creates a Script, whose
 * timer fires inside that loop and performs one step per tick. The steps find widgets through the
 * dialog template, send events straight to GTK and end by closing the dialog. Only then does the
 * test look at the returned id and at what was kept or stored.
 */
#include "core/settings.h"
#include "platform/registry/registry.h"
#include "shell/options_dialog.h"
#include "shell/options_template.h"
#include "shell/settings_store.h"
#include "tests/options/config_home.h"
#include "tests/support/private_display.h"

#include <filesystem>
#include <functional>
#include <gtk/gtk.h>
#include <string>
#include <vector>

// The Options dialog as GTK shows it, on a private X display: its keys, its close box, its
// slider, its preview label and the colour chooser, driven by a script that runs inside the
// dialog's own loop.

namespace {

// SetUp cannot fail the tests by itself, so the outcome is kept in `started` for the fixture to
// assert.
class DisplayEnvironment : public testing::Environment {
  public:
    void SetUp() override { started = display.start(); }
    void TearDown() override { display.stop(); }
    PrivateDisplay display;
    bool started = false;
};

// Registered during static initialisation, before the tests run. GoogleTest owns the environment
// and deletes it; this pointer is just for reading its state.
auto* const privateDisplay =
    static_cast<DisplayEnvironment*>(testing::AddGlobalTestEnvironment(new DisplayEnvironment));

GtkWidget* shownOptionsDialog() {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* each = windows; each != nullptr; each = each->next) {
        GtkWidget* window = GTK_WIDGET(each->data);
        if (GTK_IS_DIALOG(window) && gtk_widget_get_visible(window) &&
            g_strcmp0(gtk_window_get_title(GTK_WINDOW(window)), "Options") == 0) {
            found = window;
        }
    }
    // Frees the list alone; the windows in it belong to GTK.
    g_list_free(windows);
    return found;
}

GtkWidget* shownColorChooser() {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* each = windows; each != nullptr; each = each->next) {
        if (GTK_IS_COLOR_CHOOSER_DIALOG(each->data) &&
            gtk_widget_get_visible(GTK_WIDGET(each->data))) {
            found = GTK_WIDGET(each->data);
        }
    }
    g_list_free(windows);
    return found;
}

// The widget of a control: the dialog's controls sit in template order in one fixed area.
GtkWidget* control(GtkWidget* dialog, int id) {
    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    GList* areas = gtk_container_get_children(GTK_CONTAINER(content));
    GList* widgets = gtk_container_get_children(GTK_CONTAINER(areas->data));
    GtkWidget* found = nullptr;
    // A control's position in the template is also its widget's position in the area, so the two
    // orders must stay equal. An id that the template lacks gives null.
    for (std::size_t i = 0; i < optionsDialogTemplate.controlCount; ++i) {
        if (optionsDialogTemplate.controls[i].id == id) {
            found = GTK_WIDGET(g_list_nth_data(widgets, static_cast<guint>(i)));
        }
    }
    g_list_free(widgets);
    g_list_free(areas);
    return found;
}

// The foreground colour the label is drawn in, 0x00BBGGRR, or -1 for the theme's own.
long labelColor(GtkWidget* label) {
    PangoAttrList* attributes = gtk_label_get_attributes(GTK_LABEL(label));
    if (attributes == nullptr) {
        return -1;
    }
    PangoAttrIterator* iterator = pango_attr_list_get_iterator(attributes);
    auto* color =
        reinterpret_cast<PangoAttrColor*>(pango_attr_iterator_get(iterator, PANGO_ATTR_FOREGROUND));
    // Pango channels have 16 bits, and the shift by 8 keeps the high byte. For #996633 red is
    // 0x9999, which becomes 0x99 in the lowest byte; green 0x66 and blue 0x33 go above it, giving
    // 0x00336699.
    long rgb = color == nullptr ? -1
                                : (color->color.red >> 8) | (color->color.green >> 8) << 8 |
                                      (color->color.blue >> 8) << 16;
    pango_attr_iterator_destroy(iterator);
    return rgb;
}

void sendKey(GtkWidget* window, guint keyval) {
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval,
                                      &keys, &count);
    ASSERT_GT(count, 0);
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // gdk_event_free drops a reference to the event's window, so the event needs one of its own.
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    // The first key that produces the symbol is taken, so that the keycode and group agree with
    // keyval as in a real press.
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
    g_free(keys);
    gdk_event_set_device(
        event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    // Handles the event at once instead of queueing it, so its effects are there when this
    // returns.
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// Sends the delete event that GTK receives when the window manager's close button is pressed.
void pressCloseBox(GtkWidget* window) {
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->any.send_event = TRUE;
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// Steps run one at a time while the dialog is open, each given the dialog. If the script ends
// with the dialog still open, the dialog is taken down so that the test fails instead of hanging.
class Script {
  public:
    explicit Script(std::vector<std::function<void(GtkWidget*)>> steps) : steps(std::move(steps)) {
        // The timer holds a pointer to this object, so a Script must stay where it is and outlive
        // the dialog's loop.
        source = g_timeout_add(40, next, this);
    }
    // This is valid because next keeps the timer alive on every path; were it to return
    // G_SOURCE_REMOVE, the id would be gone by now.
    ~Script() { g_source_remove(source); }
    bool finished() const { return done == steps.size(); }

  private:
    static gboolean next(gpointer data) {
        auto* script = static_cast<Script*>(data);
        GtkWidget* dialog = shownOptionsDialog();
        // The timer may fire before the dialog is shown; the step then waits for a later tick.
        if (dialog == nullptr) {
            return G_SOURCE_CONTINUE;
        }
        if (script->done < script->steps.size()) {
            // The pause between steps lets the dialog's loop process what one step caused before
            // the next one looks at it.
            script->steps[script->done++](dialog);
        } else {
            ADD_FAILURE() << "the script ended with the dialog still open";
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
        }
        return G_SOURCE_CONTINUE;
    }

    std::vector<std::function<void(GtkWidget*)>> steps;
    std::size_t done = 0;
    guint source = 0;
};

class OptionsGtkTest : public ConfigHomeTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(privateDisplay->started) << "Xvfb could not be started";
        ConfigHomeTest::SetUp();
        // The settings are global, so a value left by one test would otherwise reach the next.
        settings = Settings{};
    }
};

TEST_F(OptionsGtkTest, EscapeAndEnterLeaveItOpenAndTheCloseBoxCancels) {
    settings.registerDelay = 100;
    Script script({
        [](GtkWidget* dialog) {
            EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(control(dialog, idDelayValue))), "100");
            // The slider stands at 40 for a delay of 100, while the label shows the real value.
            EXPECT_EQ(gtk_range_get_value(GTK_RANGE(control(dialog, idDelaySlider))), 40.0);
            EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(dialog)), nullptr);
            EXPECT_EQ(labelColor(control(dialog, idColorPreview)), 0x000000FF);
            EXPECT_EQ(labelColor(control(dialog, idDelayValue)), -1);
        },
        [](GtkWidget* dialog) {
            sendKey(dialog, GDK_KEY_Escape);
            sendKey(dialog, GDK_KEY_Return);
        },
        [](GtkWidget* dialog) {
            EXPECT_TRUE(gtk_widget_get_visible(dialog));
            // Enter must not have pressed the colour button either, which would have opened the
            // chooser.
            EXPECT_EQ(shownColorChooser(), nullptr);
            // Moved before the close box is pressed, so that the delay of 100 found afterwards
            // proves that cancelling discards the 7.
            gtk_range_set_value(GTK_RANGE(control(dialog, idDelaySlider)), 7);
            EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(control(dialog, idDelayValue))), "7");
        },
        [](GtkWidget* dialog) { pressCloseBox(dialog); },
    });
    EXPECT_EQ(runTemplateDialog(optionsDialogTemplate, optionsDialogProc), idCancel);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(shownOptionsDialog(), nullptr);
    EXPECT_EQ(settings.registerDelay, 100);
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
}

TEST_F(OptionsGtkTest, ChosenColorRepaintsThePreviewAndOkStoresItWithTheSlider) {
    Script script({
        [](GtkWidget* dialog) {
            gtk_range_set_value(GTK_RANGE(control(dialog, idDelaySlider)), 33);
            // The chooser runs a loop of its own inside the click; it is answered from there.
            g_timeout_add(
                100,
                [](gpointer) -> gboolean {
                    GtkWidget* chooser = shownColorChooser();
                    if (chooser == nullptr) {
                        // Tries again every 100 ms until the chooser is up; once answered, the
                        // timer removes itself.
                        return G_SOURCE_CONTINUE;
                    }
                    GdkRGBA chosen;
                    gdk_rgba_parse(&chosen, "#996633");
                    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(chooser), &chosen);
                    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_OK);
                    return G_SOURCE_REMOVE;
                },
                nullptr);
            // Returns after the chooser has closed. GLib does not dispatch a timer again while its
            // callback is running, so the script stands still meanwhile and a separate timer has
            // to answer the chooser.
            gtk_button_clicked(GTK_BUTTON(control(dialog, idChangeColor)));
        },
        [](GtkWidget* dialog) {
            // The same colour in two byte orders: the setting is 0xAARRGGBB with full alpha, the
            // preview and the custom colour are 0x00BBGGRR.
            EXPECT_EQ(settings.pixelColor, 0xFF996633u);
            EXPECT_EQ(labelColor(control(dialog, idColorPreview)), 0x00336699);
            EXPECT_EQ(customColors[0], 0x00336699u);
            // The colour reaches the settings in memory as soon as it is chosen, but the file has
            // to wait for OK.
            EXPECT_FALSE(std::filesystem::exists(std::getenv("XDG_CONFIG_HOME") +
                                                 std::string("/Brannick/Tavik.conf")));
            gtk_button_clicked(GTK_BUTTON(control(dialog, idOk)));
        },
    });
    EXPECT_EQ(runTemplateDialog(optionsDialogTemplate, optionsDialogProc), idOk);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(settings.registerDelay, 33);
    // Back to the defaults first, so that the 33 and the colour can only come from the file.
    settings = Settings{};
    loadSettings();
    EXPECT_EQ(settings.registerDelay, 33);
    EXPECT_EQ(settings.pixelColor, 0xFF996633u);
}

} // namespace
