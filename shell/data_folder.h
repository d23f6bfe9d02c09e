#pragma once

#include <string>

// Tavik's folder for the files it makes: $XDG_DATA_HOME/Brannick/Tavik, or
// ~/.local/share/Brannick/Tavik without it. XDG_DATA_HOME is read on every call, as the
// settings read theirs, since the tests move it.
std::string tavikDataFolder();
