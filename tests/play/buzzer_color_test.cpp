// The colour around the display of a rom whose author named a buzzer and a silence colour.
#include "play/buzzer_color.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t black = 0xFF000000;
constexpr std::uint32_t buzzer = 0xFFFFAA00;
constexpr std::uint32_t silence = 0xFF102030;
constexpr std::uint32_t pixel = 0xFFAA4400;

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
