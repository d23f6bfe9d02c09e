/*
 * Keeps one process-wide flag, atomic so that setter and reader need no lock.
 */
#include "platform/graphics/scaling.h"

#include <atomic>

namespace {

std::atomic<bool> wholeNumber{false};

} // namespace

void graphicsSetWholeNumberScaling(bool on) {
    wholeNumber.store(on);
}

bool graphicsWholeNumberScaling() {
    return wholeNumber.load();
}
