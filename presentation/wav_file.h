#pragma once

#include <cstdint>
#include <vector>

// A WAV file of 16-bit mono samples at `sampleRate` a second: the RIFF header, then the samples.
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples,
                                  std::uint32_t sampleRate);
