/*
 * Gives a fuzzing process its scratch directory and settings file. Both are set up on first use
 * and then shared by later inputs, while writeWholeFile replaces the contents.
 */
#include "tests/fuzz/private_dir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string makeDirectory() {
    const char* temp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/tavik-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("tavik fuzzer: cannot make its private directory");
        std::abort();
    }
    return pattern;
}

std::string directory;

void removeDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

} // namespace

const std::string& privateDirectory() {
    if (directory.empty()) {
        directory = makeDirectory();
        std::atexit(removeDirectory);
    }
    return directory;
}

const std::string& privateSettingsFile() {
    static const std::string file = [] {
        const std::string configHome = privateDirectory() + "/config";
        std::filesystem::create_directories(configHome + "/Brannick");
        // Takes effect at the first call, which must therefore come before the settings are read.
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        return configHome + "/Brannick/Tavik.conf";
    }();
    return file;
}

void writeWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(data, 1, size, file) == size;
    // Buffered bytes may fail only at fclose, so its result counts too; testing written last makes
    // sure the file is closed.
    if (file == nullptr || std::fclose(file) != 0 || !written) {
        std::perror(path.c_str());
        std::abort();
    }
}
