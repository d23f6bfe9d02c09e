#pragma once

#include "core/machine.h"
#include "presentation/palette.h"

#include <cstdint>

// The user's display settings. The start values are also the defaults that the settings store falls
// back on when nothing usable is stored. The machine runs with its own copy of the register
// delay, which the program hands it whenever the setting changes; the renderer is handed the
// colour with each frame it draws.
struct Settings {
    static constexpr std::int32_t defaultRegisterDelay = Machine::defaultRegisterDelay;
    static constexpr std::uint32_t defaultPixelColor = ::defaultPixelColor; // 0xAARRGGBB

    std::int32_t registerDelay = defaultRegisterDelay; // executed instructions per timer tick
    std::uint32_t pixelColor = defaultPixelColor;      // colour of lit display cells
    // XO-CHIP's other cell colours: the background, plane 2 alone and both planes.
    std::uint32_t backgroundColor = defaultBackgroundColor;
    std::uint32_t plane2Color = defaultPlane2Color;
    std::uint32_t bothPlanesColor = defaultBothPlanesColor;
    // Under Automatic, a rom that the database gives colours is shown in them.
    bool useRomColors = true;
    // A rom that the database gives a buzzer colour shows it around its display while its sound
    // plays, and its silence colour there otherwise.
    bool showRomBuzzer = true;

    Palette palette() const { return {backgroundColor, pixelColor, plane2Color, bothPlanesColor}; }
};
