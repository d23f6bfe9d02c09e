/*
 * Chooses between a rom's two named colours; a stored 0 counts as not named and gives opaque
 * black.
 */
#include "play/buzzer_color.h"

namespace {

constexpr std::uint32_t black = 0xFF000000;

} // namespace

std::uint32_t romBackdropColor(const std::optional<RomColors>& colors, bool shown, bool sounding) {
    if (!shown || !colors) {
        return black;
    }
    const std::uint32_t named = sounding ? colors->buzzer : colors->silence;
    return named != 0 ? named : black;
}
