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
#include <string_view>
#include <thread>

namespace {

constexpr int largeFont = 1;

void clearScreen(const Program& program) {
    graphicsClear(program.screen.renderer.device);
}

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

// The watch's user data is the program whose menu reads the presses.
int SDLCALL readEachInputEvent(void* data, SDL_Event* event) {
    Program& program = *static_cast<Program*>(data);
    if (program.menu.listening.load() && isInputEvent(event->type)) {
        // The library is read all the same, so that what it reports of this event (the keypad
        // key the button plays) is taken now and not later.
        const int action = program.keyReader.pollAction();
        const int padAction = padMenuAction(*event);
        if (padAction != actionNone || action != actionNone) {
            program.menu.presses.push(padAction != actionNone ? padAction : action);
        }
    }
    return 0;
}

// The oldest press not yet handled; then whatever went down while the menu did not listen.
int nextAction(Program& program) {
    int action;
    return program.menu.presses.pop(&action) ? action : program.keyReader.pollAction();
}

bool menuNeedsDrawing(Program& program) {
    return program.menu.frame.needsDrawing(program.screen.renderer.device) ||
           program.menu.drawnSelection != program.menuSelection;
}

void drawMenu(Program& program) {
    clearScreen(program);
    program.menu.frame.framePresenting(program.screen.renderer.device);
    // A lost frame is followed by the reset that brought the device back, which the keeper
    // counts: the menu is then drawn again.
    showMenu(program.screen, menuText, program.menuSelection);
    program.menu.frame.framePresented(program.screen.renderer.device, false);
    program.menu.drawnSelection = program.menuSelection;
}

void holdStill(const MenuState& menu, std::chrono::milliseconds pause) {
    if (menu.pause) {
        menu.pause(pause);
    } else {
        std::this_thread::sleep_for(pause);
    }
}

constexpr std::chrono::milliseconds shortPause{1000};
constexpr std::chrono::milliseconds longPause{2000};

void loadRomEntry(Program& program) {
    // The running rom stays until a new one is picked and accepted, so that Cancel or a refused
    // file still leaves it to resume.
    setCursorVisible(true);
    const RomFilePreviewer previewer(effectivePlaySettings(program), program.settings.registerDelay,
                                     program.settings.palette(), program.settings.useRomColors,
                                     keyMapKeyNames());
    if (openFileDialog(program.menu.openFileName, sizeof program.menu.openFileName,
                       romStartFolder().c_str(), &previewer)) {
        if (startRom(program, program.menu.openFileName)) {
            rememberRomFolder(program.menu.openFileName);
        }
        program.menu.openFileName[0] = '\0';
    }
    setCursorVisible(false);
}

void closeRomEntry(Program& program) {
    if (program.romLoaded) {
        closeRom(program);
        showFeedback(program, "Your wish is my law! Done!", longPause);
    } else {
        showFeedback(program, "No rom loaded!", longPause);
    }
}

void resumeEntry(Program& program) {
    if (!program.romLoaded) {
        showFeedback(program, "No rom loaded!", longPause);
        return;
    }
    showFeedback(program, "Okidokie...", shortPause);
    program.menu.listening = false;
    program.runState = RunState::running;
    // The rom's picture comes back at once, not only when the rom next draws.
    showDisplay(program.screen, program.machine, shownPalette(program), program.surround);
}

void configureKeysEntry(Program& program) {
    setCursorVisible(true);
    showMessage(program.screen, "Wait!", MessageKind::feedback, largeFont);
    configureKeys();
    setCursorVisible(false);
}

void optionsEntry(Program& program) {
    setCursorVisible(true);
    // Behind the dialog the window shows the rom's display rather than the menu.
    dispatchMessage(WindowMessage::Paint);
    showOptionsDialog(program);
    program.machine.registerDelay = program.settings.registerDelay;
    applyPlaySettings(program);
    setCursorVisible(false);
}

void quitEntry(Program& program) {
    showMessage(program.screen, "Thanks for using Tavik!\nNow hang on while it terminates...",
                MessageKind::feedback, largeFont);
    program.flags.stopRequested = true;
    holdStill(program.menu, longPause);
    hideMainWindow();
}

struct MenuEntry {
    const char* label;
    void (*action)(Program& program);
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

void runEntry(Program& program, int index) {
    program.menu.listening = false;
    clearScreen(program);
    menuEntries[index].action(program);
    // An entry may change the screen without presenting (a dialog over it, a hidden window).
    program.menu.frame.forget();
}

} // namespace

const char* const menuText = joinedLabels.data();

// In the menu and the debugger a feedback text holds the loop still for its pause: nothing else
// is drawn or handled. Over a running rom it is a notice, which holds nothing back.
void showFeedback(Program& program, const char* text, std::chrono::milliseconds pause) {
    if (program.runState == RunState::running) {
        program.surround.notice.show(program.screen.renderer, text, pause, NoticeClock::now());
        // At once, over the display as it is, dark or not.
        showDisplay(program.screen, program.machine, shownPalette(program), program.surround);
        return;
    }
    showMessage(program.screen, text, MessageKind::feedback, largeFont);
    holdStill(program.menu, pause);
}

void endShownNotice(Program& program) {
    // A halted rom's screen is its critical message's.
    if (program.runState == RunState::running && !program.machine.halted &&
        program.surround.notice.ended(NoticeClock::now())) {
        showDisplay(program.screen, program.machine, shownPalette(program), program.surround);
    }
}

void watchMenuPresses(Program& program, bool watch) {
    SDL_DelEventWatch(readEachInputEvent, &program);
    program.menu.frame.forget();
    if (watch) {
        SDL_AddEventWatch(readEachInputEvent, &program);
    } else {
        program.menu.listening = false;
        int dropped;
        while (program.menu.presses.pop(&dropped)) {
        }
    }
}

bool startRom(Program& program, const char* path) {
    if (!replaceRomForPlay(program, path, Machine::clockSeed())) {
        return false;
    }
    program.machine.registerDelay = program.settings.registerDelay;
    program.recentRoms.add(path);
    // What a key did to the last rom is no news for this one.
    program.surround.notice.show(program.screen.renderer, "", {}, NoticeClock::now());
    playAcceptedRom(program, path);
    program.romLoaded = true;
    program.menu.listening = false;
    program.runState = RunState::running;
    // A rom that waits before it draws would otherwise run under what the screen showed.
    showDisplay(program.screen, program.machine, shownPalette(program), program.surround);
    return true;
}

void runMenuPass(Program& program) {
    program.menu.listening = true;
    if (menuNeedsDrawing(program)) {
        drawMenu(program);
    }
    const int action = nextAction(program);
    switch (action) {
    case actionUp:
        program.menuSelection = (program.menuSelection + entryCount - 1) % entryCount;
        break;
    case actionDown:
        program.menuSelection = (program.menuSelection + 1) % entryCount;
        break;
    case actionSelect:
        runEntry(program, program.menuSelection);
        break;
    case actionEscape:
        runEntry(program, quitEntryIndex);
        break;
    default:
        break;
    }
    program.menu.listening = program.runState == RunState::menu && !program.flags.stopRequested;
    // Nothing pressed: nothing to do until the user acts, or the next tick.
    if (action == actionNone && program.menu.listening && program.menu.presses.empty()) {
        waitForEvents(idleTick);
    }
}
