#include "input/joyvex.h"

// DirectInput key codes of the keys below: X 1 2 3 Q W E A S D Z C 4 R F V lay the keypad
// 1 2 3 C / 4 5 6 D / 7 8 9 E / A 0 B F over the left of the keyboard.
const InputAction actionTable[actionCount] = {
    {9, keyboardSemantic(0x2D), 0, "Key 0"},        // X
    {10, keyboardSemantic(0x02), 0, "Key 1"},       // 1
    {11, keyboardSemantic(0x03), 0, "Key 2"},       // 2
    {12, keyboardSemantic(0x04), 0, "Key 3"},       // 3
    {13, keyboardSemantic(0x10), 0, "Key 4"},       // Q
    {14, keyboardSemantic(0x11), 0, "Key 5"},       // W
    {15, keyboardSemantic(0x12), 0, "Key 6"},       // E
    {16, keyboardSemantic(0x1E), 0, "Key 7"},       // A
    {17, keyboardSemantic(0x1F), 0, "Key 8"},       // S
    {18, keyboardSemantic(0x20), 0, "Key 9"},       // D
    {19, keyboardSemantic(0x2C), 0, "Key A"},       // Z
    {20, keyboardSemantic(0x2E), 0, "Key B"},       // C
    {21, keyboardSemantic(0x05), 0, "Key C"},       // 4
    {22, keyboardSemantic(0x13), 0, "Key D"},       // R
    {23, keyboardSemantic(0x21), 0, "Key E"},       // F
    {24, keyboardSemantic(0x2F), 0, "Key F"},       // V
    {25, keyboardSemantic(0x1C), 0, "Key Enter"},   // Return
    {26, keyboardSemantic(0x57), 0, "Step in/out"}, // F11
    {27, keyboardSemantic(0x44), 0, "Step over"},   // F10
    {28, keyboardSemantic(0x2A), 0, ""},            // Left Shift
    {28, keyboardSemantic(0x36), 0, ""},            // Right Shift
};
