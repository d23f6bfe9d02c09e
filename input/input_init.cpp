/*
 * Fills one configuration with the window, the action table, the action codes and the browser
 * controls, then starts the input library with it. The main window must exist beforehand, since
 * its handle is read here.
 */
#include "input/input_init.h"

#include "platform/input_library/joyvex.h"
#include "platform/message_box/message_box.h"
#include "platform/window/window.h"

#include <cstdio>

namespace {

// DirectInput 8's browser-control genre with its move axis, lateral axis and menu button.
constexpr std::uint32_t browserGenre = 0x21000000;
constexpr std::uint32_t browserControls[3] = {0x21010202, 0x21008201, 0x210004FD};
constexpr std::uint32_t bufferSize = 20;

} // namespace

bool initInput() {
    InputConfig config;
    config.window = mainWindow;
    config.appName = "Tavik";
    config.registryKey = "Software\\Brannick\\Tavik";
    config.actionMaps.push_back(ActionMap{"Default", actionCount, actionTable});
    // Both ends are included, so codes 9 to 50 give 42 entries.
    for (std::uint32_t code = firstActionCode; code <= lastActionCode; ++code) {
        config.actionCodes.push_back(code);
    }
    config.genre = browserGenre;
    for (int i = 0; i < 3; ++i) {
        config.genreControls[i] = browserControls[i];
    }
    config.bufferSize = bufferSize;

    std::int32_t result = JV_Init(&config);
    // Only negative results are failures, as with an HRESULT; the unsigned cast prints the code's
    // bit pattern in hex.
    if (result < 0) {
        // The text needs at most 61 bytes, with eight hex digits and the terminator.
        char text[64];
        std::snprintf(text, sizeof text, "Failed to initialize DirectInput!\nReturned error: 0x%X",
                      static_cast<unsigned>(result));
        messageBox(true, text, "Tavik", BoxIcon::Error);
        return false;
    }
    return true;
}
