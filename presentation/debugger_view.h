#pragma once

#include "core/machine.h"
#include "presentation/debugger_panels.h"
#include "presentation/palette.h"
#include "presentation/renderer.h"

#include <cstdint>
#include <string>

// The debugger's screen while a rom is held: the emulated display, smaller and whole, beside
// the panels, in the monospace face; drawn and presented as one frame, so that it never mixes
// with a display drawn halfway.

// Draws `machine`'s display on `device` whole and unturned in the colours of `palette`, as the
// full display shows it, `cell` screen pixels a cell, its top left corner at (left, top); called
// inside a scene.
void drawSmallDisplay(GraphicsDevice* device, const Machine& machine, const Palette& palette,
                      int left, int top, int cell);

// What the screen shows besides the machine's display.
struct DebuggerScreen {
    DebuggerPanels panels;
    // Why the rom stopped (a breakpoint, a fault's message); may be empty.
    std::string message;
    // The debugger's keys, one a line.
    std::string keys;
};

// Draws the whole screen with `renderer` and presents it; nothing once the renderer's flags ask
// the program to stop.
void drawDebuggerScreen(const Renderer& renderer, const Machine& machine, const Palette& palette,
                        const DebuggerScreen& screen);
