/*
 * Rebuilds the whole keypad from the holds, but only at steps where one may begin or has just
 * ended.
 */
#include "tools/headless/key_schedule.h"

#include <algorithm>
#include <limits>

void KeySchedule::apply(std::uint64_t step, std::uint8_t (&keys)[16]) {
    if (step < nextChange_ || holds_.empty()) {
        return;
    }
    std::fill(std::begin(keys), std::end(keys), std::uint8_t{0});
    nextChange_ = std::numeric_limits<std::uint64_t>::max();
    for (const KeyHold& hold : holds_) {
        if (step < hold.from) {
            nextChange_ = std::min(nextChange_, hold.from);
        } else if (step <= hold.to) {
            keys[hold.key] = 1;
            // A hold's last step is inclusive: 5 to 9 releases the key at step 10.
            nextChange_ = std::min(nextChange_, hold.to + 1);
        }
    }
}
