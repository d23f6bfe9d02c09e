// Which roms have a buzzer colour to show, and the colour around the display of a rom whose
// author named a buzzer and a silence colour.
#include "play/buzzer_color.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A colour of 0 in either of the last two places of RomColors counts as not named, and one nonzero
// colour there is enough. The cells have no say: two cell colours alone give false, while a set
// with no cells but a silence colour gives true.
TEST(NamesBuzzerColors, ABuzzerOrASilenceColourIsEnough) {
    struct Case {
        const char* name;
        std::optional<RomColors> colors;
        bool names;
    };
    const Case cases[] = {
        {"no colours", std::nullopt, false},
        {"cells only", RomColors{2, {0xFF000000, 0xFFFFFFFF, 0, 0}}, false},
        {"buzzer only", RomColors{2, {0xFF000000, 0xFFFFFFFF, 0, 0}, 0xFFFFAA00, 0}, true},
        {"silence only", RomColors{0, {}, 0, 0xFF102030}, true},
        {"both", RomColors{0, {}, 0xFFFFAA00, 0xFF102030}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(namesBuzzerColors(c.colors), c.names) << c.name;
    }
}

// The bundled database has such roms, so that a front end's buzzer option serves some.
TEST(NamesBuzzerColors, TheBundledDatabaseHasRomsWithABuzzerColour) {
    // any_of gives false for an empty range, so a table that came out empty fails here too.
    EXPECT_TRUE(std::any_of(romTable.colorSets.begin(), romTable.colorSets.end(),
                            [](const RomColors& colors) { return namesBuzzerColors(colors); }));
}

// Each colour has 0xFF in its top byte, so even black differs from the 0 that stands for a colour
// not named.
constexpr std::uint32_t black = 0xFF000000;
constexpr std::uint32_t buzzer = 0xFFFFAA00;
constexpr std::uint32_t silence = 0xFF102030;
constexpr std::uint32_t pixel = 0xFFAA4400;

// The switch comes first: with shown false the backdrop is black whatever the rom names. Otherwise
// sounding picks between the two colours, and a missing one gives black, so buzzerOnly while
// silent expects 0xFF000000, not its stored 0.
TEST(RomBackdropColor, TheBuzzerWhileTheSoundPlaysTheSilenceOtherwise) {
    struct Case {
        const char* name;
        std::optional<RomColors> colors;
        bool shown;
        bool sounding;
        std::uint32_t color;
    };
    const RomColors both{2, {black, pixel, 0, 0}, buzzer, silence};
    const RomColors buzzerOnly{2, {black, pixel, 0, 0}, buzzer, 0};
    const RomColors cellsOnly{2, {black, pixel, 0, 0}};
    const Case cases[] = {
        {"sounding", both, true, true, buzzer},
        {"silent", both, true, false, silence},
        {"turned off, sounding", both, false, true, black},
        {"turned off, silent", both, false, false, black},
        {"no silence named, silent", buzzerOnly, true, false, black},
        {"no silence named, sounding", buzzerOnly, true, true, buzzer},
        {"the cells' colours alone", cellsOnly, true, true, black},
        {"no colours", std::nullopt, true, true, black},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(romBackdropColor(c.colors, c.shown, c.sounding), c.color) << c.name;
    }
}

} // namespace
