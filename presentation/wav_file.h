#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A WAV file of 16-bit mono samples at `sampleRate` a second: the RIFF header, then the samples.
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples,
                                  std::uint32_t sampleRate);

// Writes that WAV file at `path` as every file of Tavik's is written: whole or not at all, never
// through a symbolic link. Empty when it was written, otherwise why not, in a few words.
std::string writeWavFile(const std::string& path, const std::vector<std::int16_t>& samples,
                         std::uint32_t sampleRate);
