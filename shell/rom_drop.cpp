/*
 * Hands a dropped file to startRom unless the machine is halted, and remembers its folder only
 * once startRom accepts it.
 */
#include "shell/rom_drop.h"

#include "platform/window/dropped_files.h"
#include "shell/menu.h"
#include "shell/program.h"
#include "shell/rom_folder.h"

#include <optional>
#include <string>

void loadDroppedRom() {
    const std::optional<std::string> path = takeDroppedFile();
    if (!path || program.machine.halted) {
        return;
    }
    if (startRom(path->c_str())) {
        rememberRomFolder(path->c_str());
    }
}
