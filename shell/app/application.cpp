#include "shell/app/application.h"

#include "input/input_init.h"
#include "platform/dialogs/dialogs.h"
#include "platform/graphics/graphics.h"
#include "platform/input_library/joyvex.h"
#include "platform/message_box/message_box.h"
#include "presentation/critical_message.h"
#include "presentation/display_frame.h"
#include "presentation/overlay.h"
#include "presentation/renderer.h"
#include "presentation/screen.h"
#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/app/program_host.h"
#include "shell/menu/menu.h"
#include "shell/menu/recent_rom.h"
#include "shell/play/kept_flags.h"
#include "shell/play/rom_play.h"
#include "shell/settings/settings_store.h"
#include "shell/settings/window_place.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* applicationName = "Tavik";

// What arrived while a dialog was open was typed into the dialog: it is dropped, so that no key
// reaches the menu or a rom.
void dropInputTypedInDialog() {
    BufferedInput typedMeanwhile{};
    JV_GetBufferedData(&typedMeanwhile, 0, 0);
}

} // namespace

void registerWindowClass() {
    // SDL's X11 driver reads the class from the environment when its video starts; a class the
    // user set already is kept.
    setenv("SDL_VIDEO_X11_WMCLASS", applicationName, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", applicationName, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, applicationName);
}

bool initApplication(Program& program) {
    if (!startScreen(program.screen, program.flags) || !initInput()) {
        return false;
    }
    watchMenuPresses(program, true);
    setAfterDialog(dropInputTypedInDialog);
    program.machine.resetMachine(Machine::clockSeed());
    loadSettings(program);
    loadWindowPlace(program.storedWindowPlace);
    return true;
}

void shutdownApplication(Program& program) {
    setCursorVisible(true);
    // The critical-message thread may still be drawing and polling when the window is closed
    // under it: it is stopped and joined before the device and the input library go.
    stopScreen(program.screen, program.criticalMessage);
    watchMenuPresses(program, false);
    JV_Destroy();
    program.recentRoms.stop();
    // The rom may have stored them under the debugger's steps.
    program.keptFlags.keepChanged(program.machine, program.playSettings.keepFlagRegisters);
    saveWindowPlace(program.storedWindowPlace);
    destroyMainWindow();
}

void mainWindowProc(WindowMessage message, void* context) {
    Program& program = *static_cast<Program*>(context);
    switch (message) {
    case WindowMessage::Paint:
        renderFrame(program.screen, program.machine, shownPalette(program), program.surround);
        break;
    case WindowMessage::Destroy:
        program.flags.exitRequested = true;
        program.flags.stopRequested = true;
        break;
    }
}

int runApplication(Program& program, const CommandLine& commandLine) {
    ProgramHost host(program);
    program.playOverrides = commandLine.overrides;
    registerWindowClass();
    if (!createMainWindow(mainWindowProc, &program, commandLine.windowed)) {
        // No device exists yet, so the text goes to stderr and a box rather than the screen;
        // the box is dismissed with its button, so it offers no key to press. The system's
        // reason follows in a box of its own.
        messageBox(false, "Failed to create main window!", applicationName, BoxIcon::Error);
        messageBox(false, lastWindowError(), "Error", BoxIcon::Information);
        return exitStartupFailed;
    }
    const bool started = initApplication(program);
    if (!started) {
        program.flags.stopRequested = true;
    }
    program.runState = RunState::menu;
    if (!program.flags.stopRequested) {
        setCursorVisible(false);
        // The window was made full screen while hidden: it appears once, and at once with the
        // menu, so that a box raised by the rom of the command line stands over the menu.
        showMainWindow();
        graphicsClear(program.screen.renderer.device);
        showMenu(program.screen, menuText, program.menuSelection);
        // The start-up is timed to this first frame of the menu, and the memory the menu takes
        // is read there (bench/startup): with the variable set, the program says so on stdout,
        // waits for its standard input to end, and ends here instead of running.
        if (std::getenv("TAVIK_EXIT_AT_FIRST_FRAME") != nullptr) {
            std::puts("first frame");
            std::fflush(stdout);
            while (std::getchar() != EOF) {
            }
            program.flags.exitRequested = true;
            program.flags.stopRequested = true;
        }
        if (!commandLine.romPath.empty()) {
            startRom(program, commandLine.romPath.c_str());
        }
        runMainLoop(program);
    }
    shutdownApplication(program);
    if (!started) {
        return exitStartupFailed;
    }
    // However the message ended (a key, the window closed), the rom was stopped by a fault or
    // by its own exit instruction, as tavik-headless reports it.
    return program.machine.halted ? exitCriticalMessage : exitSuccess;
}
