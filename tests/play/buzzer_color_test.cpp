// Which roms have a buzzer colour to show: those whose colours name a buzzer or a silence colour.
#include "play/buzzer_color.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_TRUE(std::any_of(romTable.colorSets.begin(), romTable.colorSets.end(),
                            [](const RomColors& colors) { return namesBuzzerColors(colors); }));
}

} // namespace
