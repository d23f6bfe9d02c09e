#include "shell/menu/rom_drop.h"

#include "core/rom.h"
#include "platform/files/files.h"
#include "platform/window/dropped_files.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "shell/settings/rom_folder.h"

#include <cstdint>
#include <optional>
#include <string>

void loadDroppedRom(Program& program) {
    const std::optional<std::string> path = takeDroppedFile();
    if (!path || program.machine.halted) {
        return;
    }
    // A file dropped by mistake (a picture, an archive) would otherwise replace the game and
    // fault at once; it is refused before anything is loaded.
    const std::string start = readFileStart(*path, fileSignatureLength);
    const std::string refusal =
        plainlyNoRom(*path, reinterpret_cast<const std::uint8_t*>(start.data()), start.size());
    if (!refusal.empty()) {
        program.machine.host->showErrorBox(refusal.c_str());
        return;
    }
    if (startRom(program, path->c_str())) {
        rememberRomFolder(path->c_str());
    }
}
