/*
 * Sets up the graphics device and the fonts, brings them back after a device loss and frees them.
 * initRenderer goes from the graphics checks to the device, then hands the device to the window's
 * pump hook and the font library before any font is made. When it fails midway, what was already
 * made stays in the Renderer for releaseRenderer to free. Recovery wraps the device reset between
 * invalidating and restoring all four fonts.
 */
#include "presentation/renderer.h"

#include "platform/errors/errors.h"
#include "platform/font_library/face.h"
#include "platform/message_box/message_box.h"
#include "platform/window/window.h"

#include <chrono>
#include <cstdio>
#include <thread>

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
    // The attempts are tried in the order of presentAttempts, and the first that yields a device
    // wins.
    for (PresentAttempt attempt : presentAttempts) {
        GraphicsDevice* created = graphicsCreateDevice(mainWindow, attempt);
        if (created != nullptr) {
            return created;
        }
    }
    return nullptr;
}

bool createFonts(Renderer& renderer) {
    for (int i = 0; i < 2; ++i) {
        // Cleared before each font, so that the error named below is not one left over from an
        // earlier call.
        setLastError(errorSuccess);
        renderer.fonts[i] = Glyphel_InitFont(fontFace, fontSizes[i], 1);
        if (renderer.fonts[i] == nullptr) {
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

bool initRenderer(Renderer& renderer, const RunFlags& flags) {
    // Stored before the checks, so the flags are in place even when the start fails.
    renderer.flags = &flags;
    if (!graphicsAvailable()) {
        showStartupError(noGraphicsText);
        return false;
    }
    // Only InvalidDevice ends the start here; with another result the device is still attempted.
    if (graphicsCheckHardware() == GraphicsResult::InvalidDevice) {
        showStartupError(noHardwareText);
        return false;
    }
    renderer.device = createDevice();
    if (renderer.device == nullptr) {
        return false;
    }
    setPumpHook(showHandedFrames, renderer.device);
    Glyphel_SetDevice(renderer.device);
    // The two overlay fonts are required, so a failure ends the start. The two fixed-pitch fonts
    // after them may stay null.
    if (!createFonts(renderer)) {
        return false;
    }
    // Only the debugger and the keys view write in it; without a fixed-pitch face they fall back
    // on the menu's.
    renderer.monospaceFont = Glyphel_InitFont(monospaceFace, monospaceFontSize, 1);
    renderer.keypadFont = Glyphel_InitFont(monospaceFace, keypadFontSize, 1);
    return true;
}

void recoverLostDevice(const Renderer& renderer, bool repeatReset) {
    Glyphel_Invalidate(renderer.fonts[0]);
    Glyphel_Invalidate(renderer.fonts[1]);
    Glyphel_Invalidate(renderer.monospaceFont);
    Glyphel_Invalidate(renderer.keypadFont);
    if (repeatReset) {
        // Only DeviceLost repeats the reset; another result ends the loop, whether the reset
        // worked or not. The exit flag is read after each failed attempt, so a request to end that
        // arrives while the events are handled stops the wait.
        while (graphicsReset(renderer.device) == GraphicsResult::DeviceLost &&
               !renderer.exitRequested()) {
            dispatchPendingMessages();
            std::this_thread::sleep_for(resetPause);
        }
    } else {
        graphicsReset(renderer.device);
    }
    // Reached after a failed or abandoned reset as well, so each Invalidate above has its Restore.
    Glyphel_Restore(renderer.fonts[0]);
    Glyphel_Restore(renderer.fonts[1]);
    Glyphel_Restore(renderer.monospaceFont);
    Glyphel_Restore(renderer.keypadFont);
}

void releaseRenderer(Renderer& renderer) {
    // The hook was given the device pointer, so it is taken away before the device is freed.
    setPumpHook(nullptr);
    graphicsRelease(renderer.device);
    // Pointers are nulled as their objects go, so a second call passes null and not a freed
    // object.
    renderer.device = nullptr;
    Glyphel_SetDevice(nullptr);
    Glyphel_Delete(renderer.fonts[0]);
    Glyphel_Delete(renderer.fonts[1]);
    renderer.fonts[0] = nullptr;
    renderer.fonts[1] = nullptr;
    Glyphel_Delete(renderer.monospaceFont);
    renderer.monospaceFont = nullptr;
    Glyphel_Delete(renderer.keypadFont);
    renderer.keypadFont = nullptr;
}
