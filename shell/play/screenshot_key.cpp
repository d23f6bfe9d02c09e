/*
 * Writes the display to a PNG when the screenshot key is pressed and shows the outcome as text.
 * The folder is chosen anew for each picture, and recordings use the same choice.
 */
#include "shell/play/screenshot_key.h"

#include "input/key_state.h"
#include "platform/registry/user_folders.h"
#include "presentation/display_frame.h"
#include "presentation/display_geometry.h"
#include "presentation/screenshot.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "shell/play/rom_play.h"

#include <chrono>
#include <filesystem>
#include <glib.h>
#include <string>

namespace {

// Long enough to read the path.
constexpr std::chrono::milliseconds feedbackPause{1500};

} // namespace

std::string screenshotFolder() {
    // GLib gives null when no pictures folder is set, and keeps ownership of the string. A folder
    // that is missing or cannot be checked also leads to the data folder.
    const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
    std::error_code ignored;
    if (pictures != nullptr && std::filesystem::is_directory(pictures, ignored)) {
        return pictures;
    }
    return tavikDataFolder() + "/screenshots";
}

std::string takeScreenshot(Program& program) {
    std::string error;
    const std::string path =
        writeScreenshot(program.machine.state(), shownPalette(program), screenshotFolder(), error,
                        program.screen.geometry.quarterTurns);
    // An empty path marks failure, and only then is `error` used.
    return path.empty() ? "The screenshot could not be written: " + error + "."
                        : "Screenshot written to\n" + path;
}

void serveScreenshotKey(Program& program) {
    if (!program.keyReader.takeRomActionPress(RomAction::screenshot)) {
        return;
    }
    showFeedback(program, takeScreenshot(program).c_str(), feedbackPause);
    program.machine.host->renderFrame(program.machine);
}
