#pragma once

#include "core/machine.h"

#include <cstdint>

// The guards of calls and returns, and their fault reports. Each report shows a critical
// message (MessageKind::critical), which halts the machine.

// Tavik's own machine alone guards the targets of its calls: the other interpreters call
// wherever they are sent, code a rom wrote past its end included.
constexpr bool guardsCallTargets(Profile profile) {
    return profile == Profile::tavik;
}

// What is wrong with a 2NNN to `target`, the target's faults first: a target below 0x200 or
// past `romEnd` (only with `guardTargets`), then a stack with all 16 entries in use. A target
// equal to romEnd passes: the report itself calls romEnd the last rom address.
enum class CallFault : std::uint8_t { none, interpreterMemory, beyondRom, fullStack };

inline CallFault callFault(const Machine& m, std::uint32_t target, bool guardTargets) {
    if (guardTargets && target < Machine::romStart) {
        return CallFault::interpreterMemory;
    }
    if (guardTargets && target > m.romEnd) {
        return CallFault::beyondRom;
    }
    if (m.sp >= static_cast<std::int32_t>(Machine::stackDepth)) {
        return CallFault::fullStack;
    }
    return CallFault::none;
}

// Reports `fault` of a call to `target`.
void reportCallFault(Machine& m, CallFault fault, std::uint32_t target);

// A 00EE with an empty stack has no entry to take. A return with all 16 entries in use is
// legal: the call refuses a seventeenth entry, so a full stack holds only genuine return
// addresses.
inline bool returnFaults(const Machine& m) {
    return m.sp == 0;
}

// Reports a 00EE that returnFaults.
void reportEmptyStack(Machine& m);
