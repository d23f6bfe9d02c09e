#pragma once

#include "core/machine.h"
#include "core/profile.h"

#include <array>
#include <cstdint>
#include <optional>

// The flag registers (FX75, FX85) that a rom keeps between its runs, as the calculator kept
// them, while the user keeps them and the profile has registers of its own. Bytes only: where
// they are stored (a file a rom, the libretro core's save RAM) is the front end's business.
class KeptFlags {
  public:
    using Registers = std::array<std::uint8_t, MachineState::flagRegisterCapacity>;

    // A rom played as `profile` keeps its registers: the user keeps them (`keep`) and the
    // profile has registers apart from memory.
    static bool keptFor(bool keep, Profile profile) {
        return keep && profileInfo(profile).flagRegisters != 0;
    }

    // The rom just started keeps its registers: `machine` takes `stored` (all 0 for a rom that
    // kept none), and changes are counted from them.
    void takeUp(Machine& machine, const Registers& stored);

    // The registers when the machine changed them since they were taken up or last handed out
    // and `keep` still holds: the front end stores them. Nothing otherwise.
    std::optional<Registers> changed(const Machine& machine, bool keep);

    // Nothing is kept any more (the rom closed, or it keeps none).
    void forget() { keeping_ = false; }

    bool keeping() const { return keeping_; }

  private:
    bool keeping_ = false;
    Registers handed_{};
};
