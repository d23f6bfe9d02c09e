#pragma once

#include "core/machine_state.h"
#include "presentation/palette.h"

#include <cstdint>
#include <string>
#include <vector>

// The emulated display as a PNG image: the display in view (64 x 32, or 128 x 64 in the
// extended mode), each cell `cellSize` x `cellSize` pixels in the colour `palette` gives its
// value, as the screen shows it (the alpha is ignored). An 8-bit RGB image without
// interlace, its rows compressed with zlib. Turned clockwise by `quarterTurns` quarter turns,
// as the screen shows a rom that asks for it.
std::vector<std::uint8_t> screenshotPng(const MachineState& state, int cellSize,
                                        const Palette& palette, int quarterTurns = 0);

// The cell size of the screenshot: the one of the 1024 x 768 picture, 16 pixels in the
// 64 x 32 mode and 8 in the 128 x 64 mode, so that both give 1024 x 512 pixels.
int screenshotCellSize(const MachineState& state);

// Writes screenshotPng of `state` into a new file in `folder` (made when it is missing), named
// "tavik-YYYYMMDD-HHMMSS.png" by the local time (with "-2", "-3"... when that name is taken);
// returns its path, or an empty string with `error` set.
std::string writeScreenshot(const MachineState& state, const Palette& palette,
                            const std::string& folder, std::string& error, int quarterTurns = 0);
