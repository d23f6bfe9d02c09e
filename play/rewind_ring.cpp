#include "play/rewind_ring.h"

#include <algorithm>

void RewindRing::keep(const MachineState& state, std::uint32_t executed, std::int64_t now) {
    if (rewinding_ || state.halted) {
        return;
    }
    if (state.timing == Timing::classic) {
        instructionsSince_ += executed;
        if (instructionsSince_ < instructionsPerState) {
            return;
        }
        // Classic timing runs as fast as the host can: a state each 1000 instructions there
        // would take more time than the instructions themselves and fill the bytes in well
        // under a second, so it keeps one at most each frame's time, which is all rewind shows.
        if (keptOne_ && now - keptAt_ < framePeriod) {
            return;
        }
    }
    instructionsSince_ = 0;
    if (keptOne_) {
        playTime_ += std::clamp<std::int64_t>(now - keptAt_, 0, longestStep);
    }
    keptAt_ = now;
    keptOne_ = true;
    played_.record(state, playTime_);
}

void RewindRing::start(std::int64_t now) {
    rewinding_ = true;
    // The first step shows the state a frame before at once, the next ones each a frame later.
    target_ = playTime_ - framePeriod;
    lastStepAt_ = now;
}

bool RewindRing::step(MachineState& state, std::int64_t now) {
    target_ -= std::clamp<std::int64_t>(now - lastStepAt_, 0, longestStep);
    lastStepAt_ = now;
    // The state nearest the target: times are whole microseconds, so a frame's is 16666 or 16667
    // of them, and a state within half a frame after the target is the one it means.
    bool restored = false;
    while (played_.size() != 0 && played_.newestTime() > target_ - framePeriod / 2) {
        playTime_ = played_.newestTime();
        played_.takeBack(state);
        restored = true;
    }
    return restored;
}

void RewindRing::end(std::int64_t now) {
    rewinding_ = false;
    keptAt_ = now;
    instructionsSince_ = 0;
}

void RewindRing::clear() {
    played_.clear();
    keptOne_ = false;
    instructionsSince_ = 0;
}
