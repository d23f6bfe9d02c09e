#include "presentation/renderer.h"

#include "platform/errors/errors.h"
#include "platform/font_library/face.h"
#include "platform/message_box/message_box.h"
#include "platform/window/window.h"

#include <chrono>
#include <cstdio>
#include <thread>

GraphicsDevice* device = nullptr;
GlyphelFont* fonts[2] = {nullptr, nullptr};
GlyphelFont* monospaceFont = nullptr;
GlyphelFont* keypadFont = nullptr;
namespace {
// What the renderer reads before initRenderer hands it the program's flags: nothing asks it to
// stop or end.
const RunFlags unstartedFlags{};
} // namespace
const RunFlags* renderFlags = &unstartedFlags;

namespace {

constexpr char noGraphicsText[] =
    "Failed to initialize Direct3D!\nAre you sure you're using at least version 9.0?";
constexpr char noHardwareText[] =
    "Fatal error: gfx card does not support hardware acceleration!\nPlease upgrade your card "
    "before trying to run this application again.";
constexpr char fontErrorFormat[] = "Error when creating d3d font!\nReturned error: %s.";

// Between attempts to bring back a device whose window cannot show, the window's events are
// handled so that the user can restore it, or close it.
constexpr std::chrono::milliseconds resetPause{10};

void showStartupError(const char* text) {
    messageBox(true, text, "Tavik", BoxIcon::Error);
}

// The window's pump hook, handed the device.
void showHandedFrames(void* device) {
    graphicsShowHandedFrame(static_cast<GraphicsDevice*>(device));
}

GraphicsDevice* createDevice() {
    for (PresentAttempt attempt : presentAttempts) {
        GraphicsDevice* created = graphicsCreateDevice(mainWindow, attempt);
        if (created != nullptr) {
            return created;
        }
    }
    return nullptr;
}

bool createFonts() {
    for (int i = 0; i < 2; ++i) {
        setLastError(errorSuccess);
        fonts[i] = Glyphel_InitFont(fontFace, fontSizes[i], 1);
        if (fonts[i] == nullptr) {
            // Room for the message with the longest error name in place of "%s".
            char fontErrorText[sizeof(fontErrorFormat) - sizeof("%s") + errorNameCapacity];
            std::snprintf(fontErrorText, sizeof fontErrorText, fontErrorFormat,
                          errorName(lastError()));
            showStartupError(fontErrorText);
            return false;
        }
    }
    return true;
}

} // namespace

bool initRenderer(const RunFlags& flags) {
    renderFlags = &flags;
    if (!graphicsAvailable()) {
        showStartupError(noGraphicsText);
        return false;
    }
    if (graphicsCheckHardware() == GraphicsResult::InvalidDevice) {
        showStartupError(noHardwareText);
        return false;
    }
    device = createDevice();
    if (device == nullptr) {
        return false;
    }
    setPumpHook(showHandedFrames, device);
    Glyphel_SetDevice(device);
    if (!createFonts()) {
        return false;
    }
    // Only the debugger and the keys view write in it; without a fixed-pitch face they fall back
    // on the menu's.
    monospaceFont = Glyphel_InitFont(monospaceFace, monospaceFontSize, 1);
    keypadFont = Glyphel_InitFont(monospaceFace, keypadFontSize, 1);
    return true;
}

void recoverLostDevice(bool repeatReset) {
    Glyphel_Invalidate(fonts[0]);
    Glyphel_Invalidate(fonts[1]);
    Glyphel_Invalidate(monospaceFont);
    Glyphel_Invalidate(keypadFont);
    if (repeatReset) {
        while (graphicsReset(device) == GraphicsResult::DeviceLost &&
               !renderFlags->exitRequested.load()) {
            dispatchPendingMessages();
            std::this_thread::sleep_for(resetPause);
        }
    } else {
        graphicsReset(device);
    }
    Glyphel_Restore(fonts[0]);
    Glyphel_Restore(fonts[1]);
    Glyphel_Restore(monospaceFont);
    Glyphel_Restore(keypadFont);
}

void releaseRenderer() {
    setPumpHook(nullptr);
    graphicsRelease(device);
    device = nullptr;
    Glyphel_SetDevice(nullptr);
    Glyphel_Delete(fonts[0]);
    Glyphel_Delete(fonts[1]);
    fonts[0] = nullptr;
    fonts[1] = nullptr;
    Glyphel_Delete(monospaceFont);
    monospaceFont = nullptr;
    Glyphel_Delete(keypadFont);
    keypadFont = nullptr;
}
