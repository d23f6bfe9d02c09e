#include "platform/registry/user_folders.h"

#include <cstdlib>
#include <glib.h>

namespace {

// $`variable`, or `underHome` in the home folder: $HOME, or the password database's where
// HOME is unset.
std::string xdgFolder(const char* variable, const char* underHome) {
    const char* folder = std::getenv(variable);
    if (folder != nullptr && folder[0] == '/') {
        return folder;
    }
    const char* user = std::getenv("HOME");
    return std::string(user != nullptr && user[0] != '\0' ? user : g_get_home_dir()) + underHome;
}

} // namespace

std::string userConfigFolder() {
    return xdgFolder("XDG_CONFIG_HOME", "/.config");
}

std::string tavikDataFolder() {
    return xdgFolder("XDG_DATA_HOME", "/.local/share") + "/Brannick/Tavik";
}
