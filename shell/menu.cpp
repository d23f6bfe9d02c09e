#include "shell/menu.h"

#include "core/host.h"
#include "core/machine.h"
#include "core/rom.h"
#include "input/joyvex.h"
#include "input/key_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/graphics/graphics.h"
#include "platform/window/window.h"
#include "presentation/renderer.h"
#include "shell/main_loop.h"
#include "shell/options_dialog.h"
#include "shell/rom_folder.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <thread>

namespace {

constexpr std::uint8_t plainTextFlags = 0;
constexpr std::uint8_t menuTextFlags = 8;
constexpr int largeFont = 1;

// The file-name buffer of the open-file dialog, kept for the whole run.
char openFileName[260] = {};

void clearScreen() {
    graphicsClear(device);
}

// A feedback text holds the loop still for its pause: nothing else is drawn or handled.
void showFeedback(const char* text, std::chrono::milliseconds pause) {
    showMessage(text, plainTextFlags, largeFont, 0);
    std::this_thread::sleep_for(pause);
}

constexpr std::chrono::milliseconds shortPause{1000};
constexpr std::chrono::milliseconds longPause{2000};

void loadRomEntry() {
    // The loaded rom is closed before the dialog opens, whatever the user then picks.
    if (appState.romLoaded) {
        resetMachine();
    }
    setCursorVisible(true);
    if (openFileDialog(openFileName, sizeof openFileName, romStartFolder().c_str())) {
        startRom(openFileName);
        if (appState.romLoaded) {
            rememberRomFolder(openFileName);
        }
        openFileName[0] = '\0';
    }
    setCursorVisible(false);
}

void closeRomEntry() {
    if (appState.romLoaded) {
        resetMachine();
        showFeedback("Your wish is my law! Done!", longPause);
    } else {
        showFeedback("No rom loaded!", longPause);
    }
}

void resumeEntry() {
    if (!appState.romLoaded) {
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
    showMessage("Wait!", plainTextFlags, largeFont, 0);
    JV_ConfigDevices();
    setCursorVisible(false);
}

void optionsEntry() {
    setCursorVisible(true);
    // Behind the dialog the window shows the rom's display rather than the menu.
    dispatchMessage(WindowMessage::Paint);
    showOptionsDialog();
    setCursorVisible(false);
}

void quitEntry() {
    showMessage("Thanks for using Tavik!\nNow hang on while it terminates...", plainTextFlags,
                largeFont, 0);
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

void startRom(const char* path) {
    loadRom(path);
    if (appState.romLoaded) {
        emulating = true;
    }
}

void runMenuPass() {
    clearScreen();
    showMessage(menuText, menuTextFlags, largeFont, 0);
    switch (pollAction()) {
    case actionUp:
        appState.menuSelection = (appState.menuSelection + entryCount - 1) % entryCount;
        break;
    case actionDown:
        appState.menuSelection = (appState.menuSelection + 1) % entryCount;
        break;
    case actionSelect:
        runEntry(appState.menuSelection);
        break;
    case actionEscape:
        runEntry(quitEntryIndex);
        break;
    default:
        break;
    }
    clearScreen();
}
