#pragma once

#include "core/machine.h"
#include "core/rom.h"
#include "core/save_state.h"
#include "libretro/libretro_host.h"
#include "libretro/stereo_audio.h"
#include "play/rom_database.h"
#include "play/sha1.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The rom the core plays, on one machine that runs in real time, 60 frames a second: opened from
// the bytes the front end hands over, looked up in the rom database and given the profile,
// quirks, fonts, start address, turn and speed that the database or the player's options say.
class RomSession {
  public:
    // The seed of the random generator: a fixed one, so that every run of the same inputs gives
    // the same frames, as rewind, run-ahead and netplay need.
    static constexpr std::uint32_t randomSeed = 0x54564B01;

    RomSession();

    // Opens the rom in `bytes` as `profile` (nothing: Automatic). Returns the refusal's text, or
    // an empty string when the rom runs; a refused rom leaves the session without one.
    std::string open(const std::uint8_t* bytes, std::size_t size, std::optional<Profile> profile,
                     std::optional<int> instructionsPerFrame);

    // Starts the rom again from its beginning, as `profile` now; the flag registers stay.
    void restart(std::optional<Profile> profile);

    // Instructions per frame from now on (nothing: Automatic), within what a frame may run.
    void setInstructionsPerFrame(std::optional<int> count);
    int instructionsPerFrame() const { return instructionsPerFrame_; }

    // Runs one frame with `keypad` held (key k in bit k); its sound lands in audio().
    void runFrame(std::uint16_t keypad);

    const Machine& machine() const { return machine_; }
    const StereoAudio& audio() const { return audio_; }
    // How far the picture is turned clockwise, in quarter turns.
    int quarterTurns() const { return play_.quarterTurns; }
    // Whether the profile was chosen by the database (Automatic).
    bool automatic() const { return automatic_; }
    const std::optional<RomInfo>& info() const { return info_; }
    // The halting message of the rom's fault, empty while the rom runs.
    const std::string& haltText() const { return host_.haltText; }

    // The state as a desktop slot holds it; and a state of this rom read back, the refusal's
    // text when it is refused, the session unchanged then.
    std::vector<std::uint8_t> saveState() const;
    std::string loadState(const std::uint8_t* bytes, std::size_t size);
    // The largest state of any profile, so that a buffer of that size holds every state.
    static std::size_t largestState();

    // The flag registers (FX75, FX85), kept across runs by the front end.
    std::uint8_t* flagRegisters() { return machine_.flagRegisters; }
    static constexpr std::size_t flagRegisterSize = Machine::flagRegisterCapacity;

    // The machine's memory, as large as its profile's.
    std::uint8_t* memory() { return machine_.memory; }
    std::size_t memorySize() const { return machine_.memoryLimit; }

  private:
    RomVerdict start(std::optional<Profile> profile);

    StereoAudio audio_;
    LibretroHost host_{audio_};
    Machine machine_{host_};
    RomImage rom_;
    Sha1Digest sha1_{};
    std::optional<RomInfo> info_;
    RomRunSettings play_ = romRunSettings(nullptr, defaultProfile);
    Profile playedProfile_ = defaultProfile;
    bool automatic_ = true;
    std::optional<int> speedChoice_;
    int instructionsPerFrame_ = profileInfo(defaultProfile).defaultTickrate;
};
