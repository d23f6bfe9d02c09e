#pragma once

#include "platform/graphics/graphics.h"
#include "presentation/renderer.h"

#include <array>
#include <string>

// The keys view on the screen: the keypad as a 4 x 4 picture of keys laid out as the COSMAC
// VIP's keypad (1 2 3 C, 4 5 6 D, 7 8 9 E, A 0 B F), each key a box with its keypad digit, the
// keyboard key it lies on ("key Q") and what it does in the rom (in at most two lines, a longer
// text cut with "..."), in the debugger's monospace face, under a heading and over a line that
// says how to close it.

struct KeypadKey {
    char digit = '0';     // the keypad key, '0'-'9' or 'A'-'F'
    std::string keyboard; // the keyboard key it lies on
    std::string action;   // what it does in the rom; empty when nothing says
};

struct KeypadView {
    std::string heading;
    // Row by row, left to right, as the keypad lays them out.
    std::array<KeypadKey, 16> keys;
    std::string footer;
};

// The box of the key in `row` and `column` (0-3) of the picture.
GraphicsRect keypadKeyBox(int row, int column);

// Clears the screen, draws `view` with `renderer` and presents it; nothing once the renderer's
// flags ask the program to stop.
void drawKeypadView(const Renderer& renderer, const KeypadView& view);
