#include "shell/rom_drop.h"

#include "core/program.h"
#include "platform/window/dropped_files.h"
#include "shell/menu.h"
#include "shell/rom_folder.h"

#include <optional>
#include <string>

void loadDroppedRom() {
    const std::optional<std::string> path = takeDroppedFile();
    if (!path || machine.halted) {
        return;
    }
    if (startRom(path->c_str())) {
        rememberRomFolder(path->c_str());
    }
}
