#include "shell/menu/menu.h"

#include "input/key_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/graphics/graphics.h"
#include "platform/rom_file/rom_file.h"
#include "platform/window/window.h"
#include "presentation/display_frame.h"
#include "presentation/frame_keeper.h"
#include "presentation/notice.h"
#include "presentation/overlay.h"
#include "presentation/renderer.h"
#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/menu/recent_rom.h"
#include "shell/menu/rom_preview.h"
#include "shell/play/rom_play.h"
#include "shell/settings/options_dialog.h"
#include "shell/settings/rom_folder.h"

#include <SDL.h>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

namespace {

constexpr int largeFont = 1;

// The file-name buffer of the open-file dialog, kept for the whole run.
char openFileName[260] = {};

void clearScreen() {
    graphicsClear(program.screen.renderer.device);
}

// Presses taken one input event at a time. The input library reports what went down since
// its previous read, so two presses of Down, or Down and Return, that reach it in one pump of
// SDL's events would read as one press, or as Down alone. While the menu listens, its own
// watch reads the library after every single input event: SDL calls its event watches in the
// order they were added, and this one is added after the library's (watchMenuPresses), so the
// library has already taken the event. The actions wait here in the order they came.
class PressQueue {
  public:
    void push(int action) {
        std::lock_guard guard(lock);
        if (count < actions.size()) {
            actions[(first + count) % actions.size()] = action;
            ++count;
        }
    }
    bool pop(int* action) {
        std::lock_guard guard(lock);
        if (count == 0) {
            return false;
        }
        *action = actions[first];
        first = (first + 1) % actions.size();
        --count;
        return true;
    }
    bool empty() {
        std::lock_guard guard(lock);
        return count == 0;
    }

  private:
    std::mutex lock;
    std::array<int, 64> actions{};
    std::size_t first = 0;
    std::size_t count = 0;
};

PressQueue presses;
// True while the menu is what reads the input: not while a rom runs or an entry (a dialog, a
// feedback pause) has the user.
std::atomic<bool> listening{false};

bool isInputEvent(Uint32 type) {
    switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        return true;
    default:
        return false;
    }
}

// What a gamepad's own buttons do at the menu, as the arrows and Return do: the D-pad's up and
// down move the highlight, the first face button (A) selects. They play the keypad while a rom
// runs, so the menu reads them from the pad's event itself rather than from the key map.
int padMenuAction(const SDL_Event& event) {
    if (event.type != SDL_CONTROLLERBUTTONDOWN) {
        return actionNone;
    }
    switch (event.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return actionUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return actionDown;
    case SDL_CONTROLLER_BUTTON_A:
        return actionSelect;
    default:
        return actionNone;
    }
}

int SDLCALL readEachInputEvent(void*, SDL_Event* event) {
    if (listening.load() && isInputEvent(event->type)) {
        // The library is read all the same, so that what it reports of this event (the keypad
        // key the button plays) is taken now and not later.
        const int action = program.keyReader.pollAction();
        const int padAction = padMenuAction(*event);
        if (padAction != actionNone || action != actionNone) {
            presses.push(padAction != actionNone ? padAction : action);
        }
    }
    return 0;
}

// The oldest press not yet handled; then whatever went down while the menu did not listen.
int nextAction() {
    int action;
    return presses.pop(&action) ? action : program.keyReader.pollAction();
}

// The menu is drawn when the screen does not show it (FrameKeeper) and when the highlight
// moved; otherwise the menu pass rests.
FrameKeeper menuFrame;
int drawnSelection = -1;

bool menuNeedsDrawing() {
    return menuFrame.needsDrawing(program.screen.renderer.device) ||
           drawnSelection != program.menuSelection;
}

void drawMenu() {
    clearScreen();
    menuFrame.framePresenting(program.screen.renderer.device);
    // A lost frame is followed by the reset that brought the device back, which the keeper
    // counts: the menu is then drawn again.
    showMenu(program.screen, menuText, program.menuSelection);
    menuFrame.framePresented(program.screen.renderer.device, false);
    drawnSelection = program.menuSelection;
}

void sleepFor(std::chrono::milliseconds pause) {
    std::this_thread::sleep_for(pause);
}

MenuPause menuPause = sleepFor;

constexpr std::chrono::milliseconds shortPause{1000};
constexpr std::chrono::milliseconds longPause{2000};

void loadRomEntry() {
    // The running rom stays until a new one is picked and accepted, so that Cancel or a refused
    // file still leaves it to resume.
    setCursorVisible(true);
    const RomFilePreviewer previewer(effectivePlaySettings(), program.settings.registerDelay,
                                     program.settings.palette(), program.settings.useRomColors,
                                     keyMapKeyNames());
    if (openFileDialog(openFileName, sizeof openFileName, romStartFolder().c_str(), &previewer)) {
        if (startRom(openFileName)) {
            rememberRomFolder(openFileName);
        }
        openFileName[0] = '\0';
    }
    setCursorVisible(false);
}

void closeRomEntry() {
    if (program.romLoaded) {
        closeRom();
        showFeedback("Your wish is my law! Done!", longPause);
    } else {
        showFeedback("No rom loaded!", longPause);
    }
}

void resumeEntry() {
    if (!program.romLoaded) {
        showFeedback("No rom loaded!", longPause);
        return;
    }
    showFeedback("Okidokie...", shortPause);
    listening = false;
    program.runState = RunState::running;
    // The rom's picture comes back at once, not only when the rom next draws.
    showDisplay(program.screen, program.machine, shownPalette(), program.surround);
}

void configureKeysEntry() {
    setCursorVisible(true);
    showMessage(program.screen, "Wait!", MessageKind::feedback, largeFont);
    configureKeys();
    setCursorVisible(false);
}

void optionsEntry() {
    setCursorVisible(true);
    // Behind the dialog the window shows the rom's display rather than the menu.
    dispatchMessage(WindowMessage::Paint);
    showOptionsDialog();
    program.machine.registerDelay = program.settings.registerDelay;
    applyPlaySettings();
    setCursorVisible(false);
}

void quitEntry() {
    showMessage(program.screen, "Thanks for using Tavik!\nNow hang on while it terminates...",
                MessageKind::feedback, largeFont);
    program.flags.stopRequested = true;
    menuPause(longPause);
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
    listening = false;
    clearScreen();
    menuEntries[index].action();
    // An entry may change the screen without presenting (a dialog over it, a hidden window).
    menuFrame.forget();
}

} // namespace

const char* const menuText = joinedLabels.data();

void setMenuPause(MenuPause pause) {
    menuPause = pause ? std::move(pause) : MenuPause(sleepFor);
}

// In the menu and the debugger a feedback text holds the loop still for its pause: nothing else
// is drawn or handled. Over a running rom it is a notice, which holds nothing back.
void showFeedback(const char* text, std::chrono::milliseconds pause) {
    if (program.runState == RunState::running) {
        program.surround.notice.show(program.screen.renderer, text, pause, NoticeClock::now());
        // At once, over the display as it is, dark or not.
        showDisplay(program.screen, program.machine, shownPalette(), program.surround);
        return;
    }
    showMessage(program.screen, text, MessageKind::feedback, largeFont);
    menuPause(pause);
}

void endShownNotice() {
    // A halted rom's screen is its critical message's.
    if (program.runState == RunState::running && !program.machine.halted &&
        program.surround.notice.ended(NoticeClock::now())) {
        showDisplay(program.screen, program.machine, shownPalette(), program.surround);
    }
}

void watchMenuPresses(bool watch) {
    SDL_DelEventWatch(readEachInputEvent, nullptr);
    menuFrame.forget();
    if (watch) {
        SDL_AddEventWatch(readEachInputEvent, nullptr);
    } else {
        listening = false;
        int dropped;
        while (presses.pop(&dropped)) {
        }
    }
}

bool startRom(const char* path) {
    if (!replaceRomForPlay(path, Machine::clockSeed())) {
        return false;
    }
    program.machine.registerDelay = program.settings.registerDelay;
    program.recentRoms->add(path);
    // What a key did to the last rom is no news for this one.
    program.surround.notice.show(program.screen.renderer, "", {}, NoticeClock::now());
    playAcceptedRom(path);
    program.romLoaded = true;
    listening = false;
    program.runState = RunState::running;
    // A rom that waits before it draws would otherwise run under what the screen showed.
    showDisplay(program.screen, program.machine, shownPalette(), program.surround);
    return true;
}

void runMenuPass() {
    listening = true;
    if (menuNeedsDrawing()) {
        drawMenu();
    }
    const int action = nextAction();
    switch (action) {
    case actionUp:
        program.menuSelection = (program.menuSelection + entryCount - 1) % entryCount;
        break;
    case actionDown:
        program.menuSelection = (program.menuSelection + 1) % entryCount;
        break;
    case actionSelect:
        runEntry(program.menuSelection);
        break;
    case actionEscape:
        runEntry(quitEntryIndex);
        break;
    default:
        break;
    }
    listening = program.runState == RunState::menu && !program.flags.stopRequested;
    // Nothing pressed: nothing to do until the user acts, or the next tick.
    if (action == actionNone && listening && presses.empty()) {
        waitForEvents(idleTick);
    }
}
