#include "shell/play/restart.h"

#include "shell/menu/menu.h"
#include "shell/play/rom_play.h"

#include <string>

void restartRom(Program& program) {
    // A copy, since the start replaces the path it was given.
    const std::string path = playedRomPath(program);
    if (!path.empty()) {
        startRom(program, path.c_str());
    }
}
