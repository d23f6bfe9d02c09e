#include "core/history.h"

#include "core/little_endian.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The bytes of a state that hold it: memory first, then the registers and the display, up to
// the end of its last field (the padding after it is no part of the state).
constexpr std::size_t memoryStart = offsetof(MachineState, memory);
constexpr std::size_t restStart = memoryStart + MachineState::memoryCapacity;
constexpr std::size_t stateEnd =
    offsetof(MachineState, patternPosition) + sizeof(MachineState::patternPosition);
static_assert(memoryStart == 0 && offsetof(MachineState, V) == restStart,
              "memory comes first in a state, the rest follows it");
static_assert(sizeof(MachineState) - stateEnd < alignof(MachineState),
              "patternPosition is a state's last field");

const std::uint8_t* rawBytes(const MachineState& state) {
    return reinterpret_cast<const std::uint8_t*>(&state);
}

std::uint8_t* rawBytes(MachineState& state) {
    return reinterpret_cast<std::uint8_t*>(&state);
}

// Appends to `runs` the bytes of `from` in [start, end) that differ from those of `to`, and
// copies them over into `from`, which then reads as `to` there. Most of a state is the same as
// the next one's: whole chunks of it are passed with one comparison, and inside a chunk that
// differs whole blocks. Differing bytes closer than a run's own header (8 bytes) join one run.
void takeDifference(std::uint8_t* from, const std::uint8_t* to, std::size_t start, std::size_t end,
                    std::vector<std::uint8_t>& runs) {
    constexpr std::size_t chunk = 512;
    constexpr std::size_t block = 32;
    constexpr std::size_t joinGap = 8;
    std::size_t index = start;
    while (index < end) {
        if (index % chunk == 0 && index + chunk <= end &&
            std::memcmp(from + index, to + index, chunk) == 0) {
            index += chunk;
            continue;
        }
        if (index % block == 0 && index + block <= end &&
            std::memcmp(from + index, to + index, block) == 0) {
            index += block;
            continue;
        }
        if (from[index] == to[index]) {
            ++index;
            continue;
        }
        const std::size_t runStart = index;
        std::size_t runEnd = index + 1; // one past the last differing byte
        for (std::size_t probe = runEnd; probe < end && probe < runEnd + joinGap; ++probe) {
            if (from[probe] != to[probe]) {
                runEnd = probe + 1;
            }
        }
        appendLittleU32(runs, static_cast<std::uint32_t>(runStart));
        appendLittleU32(runs, static_cast<std::uint32_t>(runEnd - runStart));
        runs.insert(runs.end(), from + runStart, from + runEnd);
        std::memcpy(from + runStart, to + runStart, runEnd - runStart);
        index = runEnd;
    }
}

void applyRuns(const std::vector<std::uint8_t>& runs, std::uint8_t* bytes) {
    std::size_t at = 0;
    while (at < runs.size()) {
        const std::uint32_t offset = readLittleU32(runs.data() + at);
        const std::uint32_t length = readLittleU32(runs.data() + at + 4);
        std::memcpy(bytes + offset, runs.data() + at + 8, length);
        at += 8 + length;
    }
}

} // namespace

void StateHistory::record(const MachineState& state, std::int64_t time) {
    if (limits_.states == 0) {
        return;
    }
    if (!newest_) {
        newest_ = std::make_unique<MachineState>(state);
        bytes_ = sizeof(MachineState);
    } else {
        // The runs are gathered where the room is kept from one record to the next, so that a
        // record allocates once, the size of its own.
        scratch_.clear();
        const std::uint32_t memory = std::max(newest_->memoryLimit, state.memoryLimit);
        takeDifference(rawBytes(*newest_), rawBytes(state), memoryStart, memoryStart + memory,
                       scratch_);
        takeDifference(rawBytes(*newest_), rawBytes(state), restStart, stateEnd, scratch_);
        Delta delta{newestTime_, scratch_};
        bytes_ += bytesOf(delta);
        older_.push_back(std::move(delta));
    }
    newestTime_ = time;
    while (!older_.empty() && (older_.size() + 1 > limits_.states || bytes_ > limits_.bytes ||
                               newestTime_ - older_.front().time > limits_.span)) {
        dropOldest();
    }
}

bool StateHistory::takeBack(MachineState& state) {
    if (!newest_) {
        return false;
    }
    state = *newest_;
    if (older_.empty()) {
        clear();
        return true;
    }
    applyRuns(older_.back().runs, rawBytes(*newest_));
    newestTime_ = older_.back().time;
    bytes_ -= bytesOf(older_.back());
    older_.pop_back();
    return true;
}

void StateHistory::clear() {
    newest_.reset();
    older_.clear();
    newestTime_ = 0;
    bytes_ = 0;
}

void StateHistory::dropOldest() {
    bytes_ -= bytesOf(older_.front());
    older_.pop_front();
}
