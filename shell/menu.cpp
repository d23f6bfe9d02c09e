#include "shell/menu.h"

#include "core/program.h"
#include "core/settings.h"
#include "input/joyvex.h"
#include "input/key_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/graphics/graphics.h"
#include "platform/window/window.h"
#include "presentation/overlay.h"
#include "presentation/renderer.h"
#include "shell/main_loop.h"
#include "shell/options_dialog.h"
#include "shell/rom_folder.h"
#include "shell/rom_play.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <thread>

namespace {

constexpr int largeFont = 1;

// The file-name buffer of the open-file dialog, kept for the whole run.
char openFileName[260] = {};

void clearScreen() {
    graphicsClear(device);
}

// A feedback text holds the loop still for its pause: nothing else is drawn or handled.
void showFeedback(const char* text, std::chrono::milliseconds pause) {
    showMessage(text, MessageKind::feedback, largeFont);
    std::this_thread::sleep_for(pause);
}

constexpr std::chrono::milliseconds shortPause{1000};
constexpr std::chrono::milliseconds longPause{2000};

void loadRomEntry() {
    // The running rom stays until a new one is picked and accepted, so that Cancel or a refused
    // file still leaves it to resume.
    setCursorVisible(true);
    if (openFileDialog(openFileName, sizeof openFileName, romStartFolder().c_str())) {
        if (startRom(openFileName)) {
            rememberRomFolder(openFileName);
        }
        openFileName[0] = '\0';
    }
    setCursorVisible(false);
}

void closeRomEntry() {
    if (romLoaded) {
        machine.resetMachine();
        romLoaded = false;
        forgetPlayedRom();
        showFeedback("Your wish is my law! Done!", longPause);
    } else {
        showFeedback("No rom loaded!", longPause);
    }
}

void resumeEntry() {
    if (!romLoaded) {
        showFeedback("No rom loaded!", longPause);
        return;
    }
    showFeedback("Okidokie...", shortPause);
    emulating = true;
    // The rom's picture comes back at once, not only when the rom next draws.
    renderFrame();
}

void configureKeysEntry() {
    setCursorVisible(true);
    showMessage("Wait!", MessageKind::feedback, largeFont);
    JV_ConfigDevices();
    setCursorVisible(false);
}

void optionsEntry() {
    setCursorVisible(true);
    // Behind the dialog the window shows the rom's display rather than the menu.
    dispatchMessage(WindowMessage::Paint);
    showOptionsDialog();
    machine.registerDelay = settings.registerDelay;
    applyPlaySettings();
    setCursorVisible(false);
}

void quitEntry() {
    showMessage("Thanks for using Tavik!\nNow hang on while it terminates...",
                MessageKind::feedback, largeFont);
    appState.stopRequested = true;
    std::this_thread::sleep_for(longPause);
    hideMainWindow();
}

struct MenuEntry {
    const char* label;
    void (*action)();
};

constexpr MenuEntry menuEntries[] = {
    {"Load rom", loadRomEntry},        {"Close rom", closeRomEntry},
    {"Resume emulation", resumeEntry}, {"Configure keys", configureKeysEntry},
    {"Options", optionsEntry},         {"Quit", quitEntry},
};
constexpr int entryCount = static_cast<int>(std::size(menuEntries));
constexpr int quitEntryIndex = entryCount - 1;

// The labels one a line, built from the table so that the text and the entries never differ.
constexpr std::size_t joinedLabelsSize() {
    std::size_t size = 0;
    for (const MenuEntry& entry : menuEntries) {
        size += std::string_view(entry.label).size() + 1; // a line feed, or the final zero
    }
    return size;
}

constexpr std::array<char, joinedLabelsSize()> joinLabels() {
    std::array<char, joinedLabelsSize()> text{};
    std::size_t at = 0;
    for (const MenuEntry& entry : menuEntries) {
        for (char c : std::string_view(entry.label)) {
            text[at++] = c;
        }
        text[at++] = '\n';
    }
    text[at - 1] = '\0';
    return text;
}

constexpr std::array<char, joinedLabelsSize()> joinedLabels = joinLabels();

void runEntry(int index) {
    clearScreen();
    menuEntries[index].action();
}

} // namespace

const char* const menuText = joinedLabels.data();
std::int32_t menuSelection = 0;
bool romLoaded = false;

bool startRom(const char* path) {
    if (!machine.replaceRom(path)) {
        return false;
    }
    machine.registerDelay = settings.registerDelay;
    playAcceptedRom(path);
    romLoaded = true;
    emulating = true;
    return true;
}

void runMenuPass() {
    clearScreen();
    showMenu(menuText, menuSelection);
    switch (pollAction()) {
    case actionUp:
        menuSelection = (menuSelection + entryCount - 1) % entryCount;
        break;
    case actionDown:
        menuSelection = (menuSelection + 1) % entryCount;
        break;
    case actionSelect:
        runEntry(menuSelection);
        break;
    case actionEscape:
        runEntry(quitEntryIndex);
        break;
    default:
        break;
    }
    clearScreen();
}
