#pragma once

#include "libretro/core_options.h"
#include "libretro/frontend.h"
#include "libretro/keypad_input.h"
#include "libretro/libretro_host.h"
#include "libretro/picture.h"
#include "libretro/stereo_audio.h"
#include "play/play_session.h"

#include <cstddef>
#include <cstdint>
#include <libretro.h>
#include <string>
#include <vector>

// The rom the core plays, on its play session, and what the front end was last told of it: its
// turn, its geometry, its memory map, its fault, its save memory. Each frame the front end's
// keys go in and the picture and the sound come out.
class PlayedRom {
  public:
    // Opens the `size` bytes at `data` (null for none), named `path`, as `choices` play them,
    // and draws its first picture. An empty string when the rom runs, and the front end is
    // told its controls, memory and turn; otherwise the refusal's text, which the caller tells.
    std::string open(const Frontend& frontend, const std::uint8_t* data, std::size_t size,
                     const char* path, const CoreChoices& choices);

    // The speed of `choices` from now on; the profile waits for restart().
    void applySpeed(const CoreChoices& choices);

    // Starts the rom again as `choices` play it, the flag registers kept; a halt of a fault
    // ends. A profile that cannot hold the rom is refused, told, and the rom starts again as
    // it played.
    void restart(const Frontend& frontend, const CoreChoices& choices);

    // One frame with `keypad` held (key k in bit k): the machine runs, a fault is told, the
    // picture is drawn as `choices` colour it and the geometry follows it.
    void runFrame(const Frontend& frontend, std::uint16_t keypad, const CoreChoices& choices);

    // Draws the machine's display as `choices` colour it, without running it.
    void draw(const CoreChoices& choices);

    const Picture& picture() const { return picture_; }
    const StereoAudio& audio() const { return audio_; }
    retro_game_geometry geometry() const;

    // The state in the core's serialized form (libretro/serialized_state.h); and one read back,
    // the reason it was refused when it is.
    bool serialize(std::uint8_t* out, std::size_t size) const;
    std::string unserialize(const Frontend& frontend, const std::uint8_t* bytes, std::size_t size);

    // The flag registers as the front end keeps them (its save file).
    PlaySession::FlagRegisters& saveMemory() { return saveMemory_; }
    std::uint8_t* systemMemory() { return session_.machine().memory; }
    std::size_t systemMemorySize() const { return session_.machine().memoryLimit; }

    const PadMap& pad() const { return pad_; }
    std::uint16_t keyboardKeys = 0; // the keypad keys held on the keyboard, key k in bit k

  private:
    bool applyTurn(const Frontend& frontend);
    void declareMemory(const Frontend& frontend);
    void followMachine(const Frontend& frontend);
    void keepFlagRegisters();

    StereoAudio audio_;
    LibretroHost host_{audio_};
    PlaySession session_{host_};
    std::vector<std::uint8_t> bytes_; // the rom as the front end handed it, for a restart
    std::string name_;
    PlaySettings settings_; // how the session plays now
    PadMap pad_;
    Picture picture_;
    int turnGiven_ = -1;         // the turn the front end was last asked for
    bool frontendTurns_ = false; // and whether it took it
    unsigned shownWidth_ = 0;    // the geometry the front end was last given
    unsigned shownHeight_ = 0;
    bool geometryDue_ = false; // the aspect changed with the turn
    bool haltTold_ = false;
    // Read into the machine before the first frame, written back whenever the rom changes it.
    PlaySession::FlagRegisters saveMemory_{};
    bool saveMemoryTakenUp_ = false;
    retro_memory_descriptor memoryDescriptor_{};
};

// How long the core's messages stand on the screen.
inline constexpr unsigned messageMilliseconds = 6000;
