#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A directory of the fuzzer's own under $TMPDIR (or /tmp), made at the first call and removed
// with everything in it when the process ends. Aborts when it cannot be made.
const std::string& privateDirectory();

// Points XDG_CONFIG_HOME into the private directory, so the settings file the registry reads
// and writes is the fuzzer's own, and returns the path of that file for Software\Brannick\Tavik.
const std::string& privateSettingsFile();

// Replaces `path` with exactly `data`; aborts when it cannot.
void writeWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size);
