#pragma once

#include <string>

// The file of the installed face that stands for `face`. "Monotype Corsiva" is rarely installed
// on Linux: its chancery look-alikes are accepted in its place, and otherwise the desktop's
// cursive face. Empty when fontconfig finds no font at all.
std::string findFaceFile(const char* face);
