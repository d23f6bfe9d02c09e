#pragma once

#include "core/machine_state.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

// The states a machine was in, newest last, each with the time it was taken at, so that it can
// be taken back to them one by one exactly as it was, the display included: the debugger keeps
// one before each instruction it runs, rewind one a frame of play.
//
// The newest state is kept whole; each older one as the bytes in which it differs from the one
// after it. A state is compared only where it can differ: memory up to the profile's limit (the
// machine reduces every address to it, so the rest of memory changes only with the limit) and
// the registers and display after it. An instruction changes a few registers and at most a
// sprite's bytes, a frame a few hundred bytes, so 10,000 instructions take a few hundred
// kilobytes and a minute of frames a few megabytes, where as many whole states of XO-CHIP's
// 64 KiB would take gigabytes.
class StateHistory {
  public:
    // How much is kept: at most `states` states, in at most `bytes` bytes (the newest whole
    // state, and each older one's differences with what keeps them), over at most `span` of
    // the caller's time units from the oldest to the newest. Past any of them the oldest go;
    // the newest always stays.
    struct Limits {
        std::size_t states = std::numeric_limits<std::size_t>::max();
        std::size_t bytes = std::numeric_limits<std::size_t>::max();
        std::int64_t span = std::numeric_limits<std::int64_t>::max();
    };

    explicit StateHistory(Limits limits) : limits_(limits) {}

    // Keeps `state` as the newest, taken at `time` (never less than the newest's).
    void record(const MachineState& state, std::int64_t time = 0);

    // Puts the newest recorded state into `state` and forgets it; false, with `state`
    // unchanged, when nothing is recorded.
    bool takeBack(MachineState& state);

    // The time the newest state was taken at; only with a state recorded.
    std::int64_t newestTime() const { return newestTime_; }

    std::size_t size() const { return older_.size() + (newest_ ? 1 : 0); }
    std::size_t bytes() const { return bytes_; }
    void clear();

  private:
    // The bytes of a state as those of the state after it with `runs` written over them: each
    // run an offset, a length and the bytes.
    struct Delta {
        std::int64_t time = 0;
        std::vector<std::uint8_t> runs;
    };

    static std::size_t bytesOf(const Delta& delta) { return sizeof delta + delta.runs.size(); }
    void dropOldest();

    Limits limits_;
    std::unique_ptr<MachineState> newest_;
    std::int64_t newestTime_ = 0;
    std::deque<Delta> older_;
    std::size_t bytes_ = 0;
    std::vector<std::uint8_t> scratch_;
};
