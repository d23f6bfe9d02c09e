#pragma once

#include "core/machine.h"

#include <cstdint>

// The two user settings. The start values are also the defaults that the settings store falls
// back on when nothing usable is stored. The machine runs with its own copy of the register
// delay, which the program hands it whenever the setting changes; the renderer is handed the
// colour with each frame it draws.
struct Settings {
    static constexpr std::int32_t defaultRegisterDelay = Machine::defaultRegisterDelay;
    static constexpr std::uint32_t defaultPixelColor = 0xFFFF0000; // opaque red, 0xAARRGGBB

    std::int32_t registerDelay = defaultRegisterDelay; // executed instructions per timer tick
    std::uint32_t pixelColor = defaultPixelColor;      // colour of lit display cells
};
