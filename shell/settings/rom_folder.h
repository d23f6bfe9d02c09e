#pragma once

#include <string>

// Where the open-file dialog starts: the folder of the last rom loaded, kept under the
// settings key as the text value "Last rom folder", or else the folder of the demo rom that
// comes with Tavik.

// The stored folder while it still is one, else demoRomFolder(); empty when neither exists.
std::string romStartFolder();

// Stores the folder of `romPath`, a rom just loaded, made absolute. A settings file that
// cannot be parsed is left alone (the Options dialog's OK alone replaces it); a failed write
// says nothing and changes nothing else.
void rememberRomFolder(const char* romPath);

// The folder that holds tavik-demo.ch8 for the program at `executable`: share/tavik/roms beside
// its bin folder, the install prefix's own, or, for a program run from the build tree, the
// source tree's roms. Empty when none of them holds the demo rom.
std::string demoRomFolderFor(const std::string& executable);

// demoRomFolderFor the running program.
std::string demoRomFolder();
