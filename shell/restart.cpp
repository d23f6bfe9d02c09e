#include "shell/restart.h"

#include "shell/menu.h"
#include "shell/rom_play.h"

#include <string>

void restartRom() {
    // A copy, since the start replaces the path it was given.
    const std::string path = playedRomPath();
    if (!path.empty()) {
        startRom(path.c_str());
    }
}
