#include "core/history.h"

#include "core/little_endian.h"

#include <algorithm>
#include <cstring>

void InstructionHistory::record(const MachineState& before) {
    if (capacity_ == 0) {
        return;
    }
    std::vector<std::uint8_t> bytes = serialize(before);
    if (!newest_.empty()) {
        older_.push_back(difference(newest_, bytes));
        if (older_.size() + 1 > capacity_) {
            older_.pop_front();
        }
    }
    newest_ = std::move(bytes);
}

bool InstructionHistory::takeBack(MachineState& state) {
    if (newest_.empty()) {
        return false;
    }
    // The bytes were written by serialize from a valid state: reading them back cannot fail.
    deserialize(newest_.data(), newest_.size(), state);
    if (older_.empty()) {
        newest_.clear();
    } else {
        apply(older_.back(), newest_);
        older_.pop_back();
    }
    return true;
}

void InstructionHistory::clear() {
    newest_.clear();
    older_.clear();
}

// Runs of differing bytes closer than a run's own header (8 bytes) are joined into one.
InstructionHistory::Delta InstructionHistory::difference(const std::vector<std::uint8_t>& from,
                                                         const std::vector<std::uint8_t>& to) {
    Delta delta;
    delta.size = static_cast<std::uint32_t>(from.size());
    const auto at = [&](std::size_t index) -> std::uint8_t {
        return index < to.size() ? to[index] : 0;
    };
    constexpr std::size_t joinGap = 8;
    // Most of a state is the same as the next one's: whole blocks of it are passed at once.
    constexpr std::size_t block = 64;
    const std::size_t common = std::min(from.size(), to.size());
    std::size_t index = 0;
    while (index < from.size()) {
        if (index + block <= common && std::memcmp(&from[index], &to[index], block) == 0) {
            index += block;
            continue;
        }
        if (from[index] == at(index)) {
            ++index;
            continue;
        }
        const std::size_t start = index;
        std::size_t end = index + 1; // one past the last differing byte
        for (std::size_t probe = end; probe < from.size() && probe < end + joinGap; ++probe) {
            if (from[probe] != at(probe)) {
                end = probe + 1;
            }
        }
        appendLittleU32(delta.runs, static_cast<std::uint32_t>(start));
        appendLittleU32(delta.runs, static_cast<std::uint32_t>(end - start));
        delta.runs.insert(delta.runs.end(), from.begin() + static_cast<std::ptrdiff_t>(start),
                          from.begin() + static_cast<std::ptrdiff_t>(end));
        index = end;
    }
    delta.runs.shrink_to_fit();
    return delta;
}

void InstructionHistory::apply(const Delta& delta, std::vector<std::uint8_t>& bytes) {
    bytes.resize(delta.size, 0);
    std::size_t at = 0;
    while (at < delta.runs.size()) {
        const std::uint32_t offset = readLittleU32(delta.runs.data() + at);
        const std::uint32_t length = readLittleU32(delta.runs.data() + at + 4);
        std::memcpy(bytes.data() + offset, delta.runs.data() + at + 8, length);
        at += 8 + length;
    }
}
