/*
 * Picks the folder an open-file dialog starts in and records the folder of a rom once it is
 * loaded. romStartFolder tries the stored folder first and falls back on demoRomFolder, which
 * resolves the running program's path and hands it to demoRomFolderFor for the search. A lookup
 * that finds nothing gives an empty string, and a rom path that cannot be made absolute leaves the
 * store as it was.
 */
#include "shell/settings/rom_folder.h"

#include "platform/registry/registry.h"
#include "shell/settings/settings_store.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* folderValue = "Last rom folder";
constexpr const char* demoRom = "tavik-demo.ch8";

bool holdsDemoRom(const fs::path& folder) {
    std::error_code ignored;
    return fs::is_regular_file(folder / demoRom, ignored);
}

// True when `path` lies inside `folder`, both absolute and normal.
bool inside(const fs::path& path, const fs::path& folder) {
    // The whole of `folder` must match element by element, so /a/build holds /a/build/bin/x but
    // not /a/build2/x, which a plain text prefix would let in.
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

std::string storedFolder() {
    RegistryKey* key = regOpenKey(settingsKey);
    std::string folder;
    if (key != nullptr) {
        regQueryString(key, "Values", folderValue, &folder);
        regCloseKey(key);
    }
    return folder;
}

} // namespace

std::string demoRomFolderFor(const std::string& executable) {
    const fs::path program = fs::path(executable).lexically_normal();
    // Two steps up from the program: /usr/bin/tavik gives /usr.
    const fs::path prefix = program.parent_path().parent_path();
    const fs::path candidates[] = {
        prefix / "share" / "tavik" / "roms",
        fs::path(TAVIK_INSTALL_DATADIR) / "tavik" / "roms",
    };
    for (const fs::path& folder : candidates) {
        if (holdsDemoRom(folder)) {
            return folder.lexically_normal().string();
        }
    }
    const fs::path sourceRoms = fs::path(TAVIK_SOURCE_DIR) / "roms";
    if (inside(program, fs::path(TAVIK_BUILD_DIR).lexically_normal()) && holdsDemoRom(sourceRoms)) {
        return sourceRoms.lexically_normal().string();
    }
    return {};
}

std::string demoRomFolder() {
    std::error_code failed;
    const fs::path executable = fs::read_symlink("/proc/self/exe", failed);
    return failed ? std::string() : demoRomFolderFor(executable.string());
}

std::string romStartFolder() {
    const std::string stored = storedFolder();
    std::error_code ignored;
    // A folder removed since it was stored fails this test, and the demo folder takes over.
    if (!stored.empty() && fs::is_directory(stored, ignored)) {
        return stored;
    }
    return demoRomFolder();
}

void rememberRomFolder(const char* romPath) {
    std::error_code failed;
    const fs::path rom = fs::absolute(romPath, failed);
    if (failed) {
        return;
    }
    // Normalising comes first so that dots are resolved: /a/b/../c.ch8 gives /a, not /a/b/...
    const std::string folder = rom.lexically_normal().parent_path().string();
    RegistryKey* key = openSettingsKeyForWriting();
    if (key == nullptr) {
        return;
    }
    std::string stored;
    if (!regQueryString(key, "Values", folderValue, &stored) || stored != folder) {
        regSetString(key, folderValue, folder.c_str());
    }
    regCloseKey(key);
}
