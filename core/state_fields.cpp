/*
 * Turns display planes, flags and the run from stack to rom signature into bytes and back. The
 * bytes carry no tags, so each write function and its read counterpart must keep the same fields
 * in the same order, and a caller must read the pieces in the order it wrote them.
 */
#include "core/state_fields.h"

namespace {

enum Flag : std::uint8_t { hiResFlag = 1, haltedFlag = 2, displayWaitFlag = 4 };

// Ties the constant to the members' real sizes: a resized array fails to compile here instead of
// shifting the fields after it.
static_assert(stackAndRegistersBytes == sizeof MachineState::stack + sizeof MachineState::V +
                                            sizeof MachineState::keys +
                                            sizeof MachineState::romSignature);

} // namespace

void writePlane(StateWriter& w, const MachineState& s, std::uint8_t plane) {
    for (std::size_t index = 0; index < packedPlaneBytes; ++index) {
        std::uint8_t packed = 0;
        for (std::size_t bit = 0; bit < 8; ++bit) {
            const bool lit = (s.display[index * 8 + bit] & plane) != 0;
            // Eight shifts move the first cell up to bit 7: if only cell 0 is lit, the byte is
            // 0x80.
            packed = static_cast<std::uint8_t>(packed << 1 | (lit ? 1 : 0));
        }
        w.byte(packed);
    }
}

void readPlane(StateReader& r, MachineState& s, std::uint8_t plane) {
    for (std::size_t index = 0; index < packedPlaneBytes; ++index) {
        const std::uint8_t packed = r.byte();
        for (std::size_t bit = 0; bit < 8; ++bit) {
            // Bits are only added, never cleared, so the display must be zeroed before the first
            // plane is read.
            s.display[index * 8 + bit] |= ((packed >> (7 - bit)) & 1) != 0 ? plane : 0;
        }
    }
}

void writeFlags(StateWriter& w, const MachineState& s) {
    w.byte(static_cast<std::uint8_t>((s.hiRes ? hiResFlag : 0) | (s.halted ? haltedFlag : 0) |
                                     (s.displayWait ? displayWaitFlag : 0)));
}

bool readFlags(StateReader& r, MachineState& s) {
    const std::uint8_t flags = r.byte();
    // Tested before any assignment, so a refused byte such as 8 changes no field; the reader has
    // still moved past it.
    if ((flags & ~(hiResFlag | haltedFlag | displayWaitFlag)) != 0) {
        return false;
    }
    s.hiRes = (flags & hiResFlag) != 0;
    s.halted = (flags & haltedFlag) != 0;
    s.displayWait = (flags & displayWaitFlag) != 0;
    return true;
}

void writeStackAndRegisters(StateWriter& w, const MachineState& s) {
    // Entry by entry through u32, so the bytes are little-endian whatever the host's order.
    for (const std::uint32_t entry : s.stack) {
        w.u32(entry);
    }
    w.bytes(s.V, sizeof s.V);
    w.bytes(s.keys, sizeof s.keys);
    w.bytes(s.romSignature, sizeof s.romSignature);
}

void readStackAndRegisters(StateReader& r, MachineState& s) {
    for (std::uint32_t& entry : s.stack) {
        entry = r.u32();
    }
    r.bytes(s.V, sizeof s.V);
    r.bytes(s.keys, sizeof s.keys);
    r.bytes(s.romSignature, sizeof s.romSignature);
}
