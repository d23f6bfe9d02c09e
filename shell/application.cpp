#include "shell/application.h"

#include "core/program.h"
#include "core/settings.h"
#include "input/input_init.h"
#include "input/joyvex.h"
#include "platform/message_box/message_box.h"
#include "presentation/overlay.h"
#include "presentation/renderer.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/play_settings.h"
#include "shell/program_host.h"
#include "shell/settings_store.h"

#include <SDL.h>
#include <cstdlib>

namespace {

constexpr const char* applicationName = "Tavik";

} // namespace

void registerWindowClass() {
    // SDL's X11 driver reads the class from the environment when its video starts; a class the
    // user set already is kept.
    setenv("SDL_VIDEO_X11_WMCLASS", applicationName, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", applicationName, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, applicationName);
}

bool initApplication() {
    if (!initRenderer() || !initInput()) {
        return false;
    }
    machine.host = &programHost;
    machine.resetMachine();
    loadSettings();
    return true;
}

void shutdownApplication() {
    setCursorVisible(true);
    // The critical-message thread may still be drawing and polling when the window is closed
    // under it: it is stopped and joined before the device and the input library go.
    joinCriticalMessageThread();
    releaseRenderer();
    JV_Destroy();
    destroyMainWindow();
}

void mainWindowProc(WindowMessage message) {
    switch (message) {
    case WindowMessage::Paint:
        renderFrame();
        break;
    case WindowMessage::Destroy:
        appState.exitRequested = true;
        appState.stopRequested = true;
        break;
    }
}

int runApplication(const CommandLine& commandLine) {
    playOverrides = commandLine.overrides;
    registerWindowClass();
    if (!createMainWindow(mainWindowProc, commandLine.windowed)) {
        // No device exists yet, so the critical text goes to stderr and a box rather than the
        // screen; the system's reason follows in a box of its own.
        showMessage("Failed to create main window!", MessageKind::critical, 0);
        messageBox(false, lastWindowError(), "Error", BoxIcon::Information);
        return 0;
    }
    if (!initApplication()) {
        appState.stopRequested = true;
    }
    emulating = false;
    if (!appState.stopRequested) {
        setCursorVisible(false);
        showMainWindow();
        dispatchMessage(WindowMessage::Paint);
        if (!commandLine.romPath.empty()) {
            startRom(commandLine.romPath.c_str());
        }
        runMainLoop();
    }
    shutdownApplication();
    return 0;
}
