#pragma once

#include "core/machine_state.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The pieces that every byte form of a machine state is made of: little-endian fields written
// and read in order, the display's planes packed one bit a cell, the flags byte, and the run of
// the stack, the registers, the keys and the rom signature that every form keeps as it is.

// Writes into a buffer already of the form's size, so that each field is a plain store.
class StateWriter {
  public:
    explicit StateWriter(std::uint8_t* at) : at_(at) {}

    void byte(std::uint8_t value) { *at_++ = value; }
    void u16(std::uint16_t value) {
        byte(static_cast<std::uint8_t>(value));
        byte(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    void bytes(const void* from, std::size_t size) {
        std::memcpy(at_, from, size);
        at_ += size;
    }

  private:
    std::uint8_t* at_;
};

// Reads fields in order from bytes that the caller has already found long enough.
class StateReader {
  public:
    explicit StateReader(const std::uint8_t* at) : at_(at) {}

    std::uint8_t byte() { return *at_++; }
    std::uint16_t u16() {
        const std::uint16_t value = static_cast<std::uint16_t>(at_[0] | at_[1] << 8);
        at_ += 2;
        return value;
    }
    std::uint32_t u32() {
        const std::uint32_t low = u16();
        return low | static_cast<std::uint32_t>(u16()) << 16;
    }
    void bytes(void* to, std::size_t size) {
        std::memcpy(to, at_, size);
        at_ += size;
    }

  private:
    const std::uint8_t* at_;
};

// The bytes of one packed plane of the display.
inline constexpr std::size_t packedPlaneBytes = MachineState::displayCells / 8;

// Plane `plane` (1 or 2) of the display, one bit a cell, cell 0 in the top bit of the first
// byte. Reading ors the plane's bit into the cells, so that the planes may come in any order.
void writePlane(StateWriter& w, const MachineState& s, std::uint8_t plane);
void readPlane(StateReader& r, MachineState& s, std::uint8_t plane);

// The flags byte: bit 0 the 128 x 64 mode, bit 1 halted, bit 2 waiting for the display.
void writeFlags(StateWriter& w, const MachineState& s);
// False, with `s` unchanged, when a bit beyond those is set.
bool readFlags(StateReader& r, MachineState& s);

// The 16 stack entries (4 bytes each), V0..VF, the 16 keys and the rom's first 8 bytes.
inline constexpr std::size_t stackAndRegistersBytes = 4 * MachineState::stackDepth + 16 + 16 + 8;
void writeStackAndRegisters(StateWriter& w, const MachineState& s);
void readStackAndRegisters(StateReader& r, MachineState& s);
