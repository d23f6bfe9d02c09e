#include "shell/play/restart.h"

#include "shell/menu/menu.h"
#include "shell/play/rom_play.h"

#include <string>

void restartRom() {
    // A copy, since the start replaces the path it was given.
    const std::string path = playedRomPath();
    if (!path.empty()) {
        startRom(path.c_str());
    }
}
