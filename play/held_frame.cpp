/*
 * Merges two frames cell by cell; the last frame's cell counts only where the current one is dark.
 */
#include "play/held_frame.h"

bool blendWithLastFrame(const std::uint8_t* now, const std::uint8_t* last, std::uint8_t* shown,
                        std::size_t cells) {
    bool fromLast = false;
    for (std::size_t i = 0; i < cells; ++i) {
        const bool keep = now[i] == 0 && last[i] != 0;
        shown[i] = keep ? last[i] : now[i];
        fromLast = fromLast || keep;
    }
    return fromLast;
}
