#include "platform/gtk/modal.h"
#include "platform/registry/registry.h"
#include "shell/app/program.h"
#include "shell/settings/options_dialog.h"
#include "shell/settings/options_template.h"
#include "shell/settings/play_settings.h"
#include "shell/settings/settings_store.h"
#include "tests/shell/options/settings_fixture.h"
#include "tests/support/options_gtk_driver.h"
#include "tests/support/private_display.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtk/gtk.h>
#include <string>
#include <vector>

// The Options dialog as GTK shows it, on a private X display: its keys, its close box, its
// slider, its preview label and the colour chooser, driven by a script that runs inside the
// dialog's own loop.

namespace {

class DisplayEnvironment : public testing::Environment {
  public:
    void SetUp() override { started = display.start(); }
    void TearDown() override { display.stop(); }
    PrivateDisplay display;
    bool started = false;
};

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

// The widget of a control: named by its id.
GtkWidget* control(GtkWidget* dialog, int id) {
    const std::string name = std::to_string(id);
    const std::vector<GtkWidget*> found = descendants(dialog, [&name](GtkWidget* widget) {
        return g_strcmp0(gtk_widget_get_name(widget), name.c_str()) == 0;
    });
    return found.size() == 1 ? found.front() : nullptr;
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
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
    g_free(keys);
    gdk_event_set_device(
        event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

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
        source = g_timeout_add(40, next, this);
    }
    ~Script() { g_source_remove(source); }
    bool finished() const { return done == steps.size(); }

  private:
    static gboolean next(gpointer data) {
        auto* script = static_cast<Script*>(data);
        GtkWidget* dialog = shownOptionsDialog();
        if (dialog == nullptr) {
            return G_SOURCE_CONTINUE;
        }
        if (script->done < script->steps.size()) {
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

class OptionsGtkTest : public SettingsTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(privateDisplay->started) << "Xvfb could not be started";
        ConfigHomeTest::SetUp();
    }
};

TEST_F(OptionsGtkTest, EscapeAndEnterLeaveItOpenAndTheCloseBoxCancels) {
    program.settings.registerDelay = 100;
    Script script({
        [](GtkWidget* dialog) {
            EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(control(dialog, idDelayValue))), "100");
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
            EXPECT_EQ(shownColorChooser(), nullptr);
            gtk_range_set_value(GTK_RANGE(control(dialog, idDelaySlider)), 7);
            EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(control(dialog, idDelayValue))), "7");
        },
        [](GtkWidget* dialog) { pressCloseBox(dialog); },
    });
    EXPECT_EQ(runTemplateDialog(optionsDialogTemplate, optionsDialogProc, &program), idCancel);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(shownOptionsDialog(), nullptr);
    EXPECT_EQ(program.settings.registerDelay, 100);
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
                        return G_SOURCE_CONTINUE;
                    }
                    GdkRGBA chosen;
                    gdk_rgba_parse(&chosen, "#996633");
                    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(chooser), &chosen);
                    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_OK);
                    return G_SOURCE_REMOVE;
                },
                nullptr);
            gtk_button_clicked(GTK_BUTTON(control(dialog, idChangeColor)));
        },
        [this](GtkWidget* dialog) {
            EXPECT_EQ(program.settings.pixelColor, 0xFF996633u);
            EXPECT_EQ(labelColor(control(dialog, idColorPreview)), 0x00336699);
            EXPECT_EQ(program.optionsDialog.customColors[0], 0x00336699u);
            EXPECT_FALSE(std::filesystem::exists(std::getenv("XDG_CONFIG_HOME") +
                                                 std::string("/Brannick/Tavik.conf")));
            gtk_button_clicked(GTK_BUTTON(control(dialog, idOk)));
        },
    });
    EXPECT_EQ(runTemplateDialog(optionsDialogTemplate, optionsDialogProc, &program), idOk);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(program.settings.registerDelay, 33);
    program.settings = Settings{};
    loadSettings(program);
    EXPECT_EQ(program.settings.registerDelay, 33);
    EXPECT_EQ(program.settings.pixelColor, 0xFF996633u);
}

// Where a widget lies within the dialog: x, y, width, height.
GdkRectangle placeIn(GtkWidget* dialog, GtkWidget* widget) {
    GdkRectangle place{0, 0, gtk_widget_get_allocated_width(widget),
                       gtk_widget_get_allocated_height(widget)};
    gtk_widget_translate_coordinates(widget, dialog, 0, 0, &place.x, &place.y);
    return place;
}

GtkWidget* labelReading(GtkWidget* dialog, const char* text) {
    const std::vector<GtkWidget*> found = descendants(dialog, [text](GtkWidget* widget) {
        return GTK_IS_LABEL(widget) && g_strcmp0(gtk_label_get_text(GTK_LABEL(widget)), text) == 0;
    });
    return found.size() == 1 ? found.front() : nullptr;
}

// GNOME's spacing, measured from what GTK allocated: 12 pixels around the controls and around
// the buttons, 6 between a label and its control and between the buttons; Cancel left of OK;
// the desktop's own font size.
TEST_F(OptionsGtkTest, LaidOutWithGtkSpacingInTheDesktopFont) {
    ASSERT_TRUE(gtkReady()); // the desktop's settings exist once GTK is up
    GtkSettings* desktopSettings = gtk_settings_get_default();
    gchar* fontBefore = nullptr;
    g_object_get(desktopSettings, "gtk-font-name", &fontBefore, nullptr);
    g_object_set(desktopSettings, "gtk-font-name", "Sans 13", nullptr);
    Script script({
        [](GtkWidget* dialog) {
            const int width = gtk_widget_get_allocated_width(dialog);
            const int height = gtk_widget_get_allocated_height(dialog);
            const GdkRectangle change = placeIn(dialog, control(dialog, idChangeColor));
            EXPECT_EQ(change.x, 12);
            EXPECT_EQ(change.y, 12);
            EXPECT_EQ(width - (change.x + change.width), 12);

            // Each label and the control beside it: 6 pixels apart, labels 12 from the edge.
            const std::pair<const char*, int> pairs[] = {
                {"Register delay:", idDelaySlider},
                {"Current register delay:", idDelayValue},
                {"Current pixel color:", idColorPreview},
                {"Timing:", idTiming},
                {"Instructions per frame:", idInstructionsValue},
                {"Profile:", idProfile},
                {"Fallback profile:", idFallbackProfile},
                {"Volume:", idVolumeSlider}};
            int lowest = 0;
            for (const auto& [text, id] : pairs) {
                GtkWidget* label = labelReading(dialog, text);
                ASSERT_NE(label, nullptr) << text;
                const GdkRectangle caption = placeIn(dialog, label);
                const GdkRectangle beside = placeIn(dialog, control(dialog, id));
                EXPECT_EQ(caption.x, 12) << text;
                EXPECT_EQ(beside.x - (caption.x + caption.width), 6) << text;
                EXPECT_GT(beside.y + beside.height, caption.y) << text << ": on one line";
                EXPECT_LT(beside.y, caption.y + caption.height) << text << ": on one line";
                EXPECT_GE(caption.y, change.y + change.height + 6) << text;
                lowest = std::max({lowest, caption.y + caption.height, beside.y + beside.height});
            }
            // The palette's three buttons share a line under the pixel colour, 6 apart, the first
            // 12 from the edge; the rom's colours' check box stands on its own line under them,
            // and the lists below both.
            const GdkRectangle preview = placeIn(dialog, control(dialog, idColorPreview));
            const GdkRectangle background = placeIn(dialog, control(dialog, idChangeBackground));
            const GdkRectangle plane2 = placeIn(dialog, control(dialog, idChangePlane2));
            const GdkRectangle both = placeIn(dialog, control(dialog, idChangeBothPlanes));
            EXPECT_EQ(background.x, 12);
            EXPECT_GE(background.y, preview.y + preview.height + 6);
            EXPECT_EQ(plane2.y, background.y);
            EXPECT_EQ(both.y, background.y);
            EXPECT_GE(plane2.x, background.x + background.width + 6);
            EXPECT_GE(both.x, plane2.x + plane2.width + 6);
            EXPECT_LE(both.x + both.width, width - 12);
            const GdkRectangle romColors = placeIn(dialog, control(dialog, idUseRomColors));
            EXPECT_EQ(romColors.x, 12);
            EXPECT_GE(romColors.y, background.y + background.height + 6);
            const GdkRectangle timing = placeIn(dialog, control(dialog, idTiming));
            EXPECT_GE(timing.y, romColors.y + romColors.height + 6);
            // Whole-number scaling stands alone on its line, 12 from the edge.
            const GdkRectangle scaling = placeIn(dialog, control(dialog, idWholeNumberScaling));
            EXPECT_EQ(scaling.x, 12);
            EXPECT_GE(scaling.y, lowest + 6);
            lowest = scaling.y + scaling.height;
            // The flag registers' check box and the return after a fault: each on a line of its
            // own under the one before.
            for (const int id : {idKeepFlags, idFaultToMenu}) {
                const GdkRectangle box = placeIn(dialog, control(dialog, id));
                EXPECT_EQ(box.x, 12) << id;
                EXPECT_GE(box.y, lowest) << id;
                lowest = box.y + box.height;
            }
            // Reduce flicker's list beside its label under them, and the buzzer's check box on
            // its own line under both.
            GtkWidget* flickerLabel = labelReading(dialog, "Reduce flicker:");
            ASSERT_NE(flickerLabel, nullptr);
            const GdkRectangle flickerCaption = placeIn(dialog, flickerLabel);
            const GdkRectangle flicker = placeIn(dialog, control(dialog, idReduceFlicker));
            EXPECT_EQ(flickerCaption.x, 12);
            EXPECT_EQ(flicker.x - (flickerCaption.x + flickerCaption.width), 6);
            EXPECT_GT(flicker.y + flicker.height, flickerCaption.y) << "on one line";
            EXPECT_LT(flicker.y, flickerCaption.y + flickerCaption.height) << "on one line";
            EXPECT_GE(std::min(flicker.y, flickerCaption.y), lowest);
            EXPECT_LE(flicker.x + flicker.width, width - 12);
            lowest = std::max(flicker.y + flicker.height, flickerCaption.y + flickerCaption.height);
            const GdkRectangle buzzer = placeIn(dialog, control(dialog, idShowBuzzer));
            EXPECT_EQ(buzzer.x, 12);
            EXPECT_GE(buzzer.y, lowest);
            lowest = buzzer.y + buzzer.height;
            // The scope's list beside its label under them, and the database's button on its
            // own line under both, as wide as the line.
            GtkWidget* scopeLabel = labelReading(dialog, "Settings for:");
            ASSERT_NE(scopeLabel, nullptr);
            const GdkRectangle scopeCaption = placeIn(dialog, scopeLabel);
            const GdkRectangle scope = placeIn(dialog, control(dialog, idScope));
            EXPECT_EQ(scopeCaption.x, 12);
            EXPECT_EQ(scope.x - (scopeCaption.x + scopeCaption.width), 6);
            EXPECT_GT(scope.y + scope.height, scopeCaption.y) << "on one line";
            EXPECT_LT(scope.y, scopeCaption.y + scopeCaption.height) << "on one line";
            EXPECT_GE(std::min(scope.y, scopeCaption.y), lowest);
            lowest = std::max(scope.y + scope.height, scopeCaption.y + scopeCaption.height);
            const GdkRectangle database = placeIn(dialog, control(dialog, idUseDatabaseSettings));
            EXPECT_EQ(database.x, 12);
            EXPECT_EQ(width - (database.x + database.width), 12);
            EXPECT_GE(database.y, lowest + 6);
            lowest = database.y + database.height;
            // The check box stands 6 pixels right of the number, on its line, 12 from the edge.
            const GdkRectangle number = placeIn(dialog, control(dialog, idInstructionsValue));
            const GdkRectangle automatic =
                placeIn(dialog, control(dialog, idInstructionsAutomatic));
            EXPECT_EQ(automatic.x - (number.x + number.width), 6);
            EXPECT_LT(automatic.y, number.y + number.height);
            EXPECT_GT(automatic.y + automatic.height, number.y);
            EXPECT_EQ(width - (automatic.x + automatic.width), 12);

            const GdkRectangle ok = placeIn(dialog, control(dialog, idOk));
            const GdkRectangle cancel = placeIn(dialog, control(dialog, idCancel));
            EXPECT_EQ(width - (ok.x + ok.width), 12);
            EXPECT_EQ(height - (ok.y + ok.height), 12);
            EXPECT_EQ(ok.x - (cancel.x + cancel.width), 6) << "Cancel stands left of OK";
            EXPECT_EQ(cancel.y, ok.y);
            EXPECT_EQ(ok.y - lowest, 12);

            PangoFontDescription* font = nullptr;
            gtk_style_context_get(gtk_widget_get_style_context(control(dialog, idColorPreview)),
                                  GTK_STATE_FLAG_NORMAL, "font", &font, nullptr);
            ASSERT_NE(font, nullptr);
            EXPECT_EQ(pango_font_description_get_size(font), 13 * PANGO_SCALE);
            pango_font_description_free(font);
        },
        [](GtkWidget* dialog) { pressCloseBox(dialog); },
    });
    EXPECT_EQ(runTemplateDialog(optionsDialogTemplate, optionsDialogProc, &program), idCancel);
    EXPECT_TRUE(script.finished());
    g_object_set(desktopSettings, "gtk-font-name", fontBefore, nullptr);
    g_free(fontBefore);
}

// Tab walks the controls in the template's order, OK before Cancel though Cancel is shown
// first; Shift+Tab walks back.
TEST_F(OptionsGtkTest, TabKeepsTheTemplatesOrder) {
    static const std::vector<int> order = {idChangeColor,
                                           idDelaySlider,
                                           idChangeBackground,
                                           idChangePlane2,
                                           idChangeBothPlanes,
                                           idUseRomColors,
                                           idTiming,
                                           idInstructionsAutomatic,
                                           idProfile,
                                           idFallbackProfile,
                                           idVolumeSlider,
                                           idWholeNumberScaling,
                                           idKeepFlags,
                                           idFaultToMenu,
                                           idReduceFlicker,
                                           idShowBuzzer,
                                           idOk,
                                           idCancel};
    Script script({
        [](GtkWidget* dialog) {
            for (std::size_t step = 0; step < order.size() + 1; ++step) {
                sendKey(dialog, GDK_KEY_Tab);
                // A combo box holds the focus in a button of its own.
                GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
                GtkWidget* expected = control(dialog, order[step % order.size()]);
                EXPECT_TRUE(focus == expected ||
                            (focus != nullptr && gtk_widget_is_ancestor(focus, expected)))
                    << "Tab " << step + 1;
            }
            // One Tab more than there are controls went round once, back to the first; the
            // number of instructions per frame is greyed out under Automatic and left out.
            sendKey(dialog, GDK_KEY_ISO_Left_Tab);
            EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(dialog)), control(dialog, idCancel));
            sendKey(dialog, GDK_KEY_ISO_Left_Tab);
            EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(dialog)), control(dialog, idOk));
        },
        [](GtkWidget* dialog) { pressCloseBox(dialog); },
    });
    EXPECT_EQ(runTemplateDialog(optionsDialogTemplate, optionsDialogProc, &program), idCancel);
    EXPECT_TRUE(script.finished());
}

// The new choices as GTK shows them: picked in their lists, the number typed in once Automatic
// is unchecked, and all stored by OK.
TEST_F(OptionsGtkTest, PlaySettingsArePickedTypedAndStoredByOk) {
    // A profile of the user's own, so that picking Automatic is a change.
    program.playSettings.profile = {.profile = Profile::tavik};
    Script script({
        [](GtkWidget* dialog) {
            GtkWidget* number = control(dialog, idInstructionsValue);
            EXPECT_FALSE(gtk_widget_is_sensitive(number));
            EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(control(dialog, idProfile))), 1);
            gtk_toggle_button_set_active(
                GTK_TOGGLE_BUTTON(control(dialog, idInstructionsAutomatic)), FALSE);
            EXPECT_TRUE(gtk_widget_is_sensitive(number));
            gtk_combo_box_set_active(GTK_COMBO_BOX(control(dialog, idTiming)), 1);
            gtk_combo_box_set_active(GTK_COMBO_BOX(control(dialog, idProfile)), 0);
            gtk_combo_box_set_active(GTK_COMBO_BOX(control(dialog, idFallbackProfile)), 3);
            // Typed and not confirmed with Enter: OK still takes it.
            gtk_entry_set_text(GTK_ENTRY(number), "640");
        },
        [](GtkWidget* dialog) { gtk_button_clicked(GTK_BUTTON(control(dialog, idOk))); },
    });
    EXPECT_EQ(runTemplateDialog(optionsDialogTemplate, optionsDialogProc, &program), idOk);
    EXPECT_TRUE(script.finished());
    program.playSettings = PlaySettings{};
    loadSettings(program);
    const PlaySettings chosen{Timing::realTime, 640, {.automatic = true}, Profile::chip48};
    EXPECT_TRUE(program.playSettings == chosen);
}

} // namespace
