#pragma once

#include "platform/font_library/glyphel.h"
#include "platform/graphics/graphics.h"
#include "presentation/run_flags.h"

#include <cstdint>

// The display device and the two overlay fonts: made at start, brought back after a lost
// device, freed at the end. The display's own drawing is in display_frame.h.

inline constexpr int fontSizes[2] = {23, 46};
inline constexpr const char* fontFace = "Monotype Corsiva";
// The sizes of the fixed-pitch face's two fonts.
inline constexpr int monospaceFontSize = 15;
inline constexpr int keypadFontSize = 22;

// The display device and the fonts the program draws with, and the flags it was started with.
struct Renderer {
    // The one device, null before initRenderer made it and after releaseRenderer.
    GraphicsDevice* device = nullptr;
    // Index 0 the size-23 font, index 1 the size-46 font; null until made.
    GlyphelFont* fonts[2] = {nullptr, nullptr};
    // The desktop's fixed-pitch face at monospaceFontSize, for the debugger's panels; null when
    // none is installed.
    GlyphelFont* monospaceFont = nullptr;
    // The same face larger, for the keys view's picture of the keypad; null when none is
    // installed.
    GlyphelFont* keypadFont = nullptr;
    // The program's flags, handed to initRenderer: a repeated reset gives up once exitRequested
    // is set, and the display is no longer drawn once stopRequested is. Null before
    // initRenderer, when nothing asks the renderer to stop or end.
    const RunFlags* flags = nullptr;

    bool stopRequested() const { return flags != nullptr && flags->stopRequested.load(); }
    bool exitRequested() const { return flags != nullptr && flags->exitRequested.load(); }
};

// Makes the device on mainWindow and the fonts into `renderer`, keeping `flags` (which outlive
// the renderer) in it. False when the program cannot go on; the user has then been told, except
// when no device could be made at all.
bool initRenderer(Renderer& renderer, const RunFlags& flags);

// Brings a lost device back. repeatReset: try until the reset succeeds, pumping the window
// between attempts, or until the renderer's flags ask the program to end; otherwise try once.
void recoverLostDevice(const Renderer& renderer, bool repeatReset);

// Frees the device, then the fonts; nothing may draw with them any more (stopScreen, in
// screen.h, ends the critical message's thread first). Safe after a failed or missing
// initRenderer.
void releaseRenderer(Renderer& renderer);
