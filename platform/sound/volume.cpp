/*
 * Keeps the volume and the mute as separate atomics, which scaledAmplitude reads afresh on each
 * call.
 */
#include "platform/sound/volume.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<int> volume{defaultVolume};
std::atomic<bool> muted{false};

} // namespace

void setSoundVolume(int percent) {
    volume.store(std::clamp(percent, 0, 100), std::memory_order_relaxed);
}

int soundVolume() {
    return volume.load(std::memory_order_relaxed);
}

void setSoundMuted(bool mute) {
    muted.store(mute, std::memory_order_relaxed);
}

bool soundMuted() {
    return muted.load(std::memory_order_relaxed);
}

std::int16_t scaledAmplitude(std::int16_t full) {
    if (soundMuted()) {
        return 0;
    }
    // The product is an int, so 6000 * 50 fits before the division brings it down to 3000.
    return static_cast<std::int16_t>(full * soundVolume() / 100);
}
