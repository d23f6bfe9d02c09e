#pragma once

#include <string>

// The face that stands for the desktop's fixed-pitch face, whatever it is named.
inline constexpr const char* monospaceFace = "monospace";

// The file of the installed face that stands for `face`. "Monotype Corsiva" is rarely installed
// on Linux: its chancery look-alikes are accepted in its place, and otherwise the desktop's
// cursive face. `monospaceFace` gives the desktop's fixed-pitch face, and nothing rather than
// a proportional one. Empty when fontconfig finds no font at all.
std::string findFaceFile(const char* face);
