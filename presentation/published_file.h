#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Files that appear whole or not at all: the bytes go to a temporary file in the folder of
// `path`, which is synced and then renamed to `path`. False, with errno set, when anything
// failed: the temporary file is then gone and `path` is as it was.

// `head`, then every byte of `body` from its start, then `tail`.
bool publishFile(const std::string& path, const std::vector<std::uint8_t>& head, std::FILE* body,
                 const std::vector<std::uint8_t>& tail);

bool publishFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
