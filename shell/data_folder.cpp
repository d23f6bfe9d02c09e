/*
 * Picks the data folder from the environment, passing over an empty or relative XDG_DATA_HOME as
 * if it were unset.
 */
#include "shell/data_folder.h"

#include <cstdlib>

std::string tavikDataFolder() {
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/Brannick/Tavik";
    }
    const char* user = std::getenv("HOME");
    return std::string(user != nullptr ? user : "") + "/.local/share/Brannick/Tavik";
}
