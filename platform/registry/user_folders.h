#pragma once

#include <string>

// The user's folders that the XDG variables name, read from the environment on every call
// rather than through GLib, which caches them for the process: the tests move them between
// cases. A variable that is unset or not an absolute path gives the usual folder under the
// home folder.

// $XDG_CONFIG_HOME, or ~/.config.
std::string userConfigFolder();

// Tavik's folder for the files it makes: $XDG_DATA_HOME/Brannick/Tavik, or
// ~/.local/share/Brannick/Tavik.
std::string tavikDataFolder();
