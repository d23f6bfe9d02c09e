/*
 * Brings the front end's rom bytes to a running machine and steps it frame by frame. Opening
 * copies the rom, looks it up and hashes it, then goes through start(), as a restart does. start()
 * settles the profile, builds the machine anew and loads the rom kept in rom_. The player's speed
 * choice is stored apart from the resolved speed, so it can be resolved again for each profile.
 * Save states carry the rom's SHA-1 and are read back against it.
 */
#include "libretro/rom_session.h"

#include "core/frame.h"

#include <algorithm>
#include <cstring>

RomSession::RomSession() {
    machine_.timing = Timing::realTime;
}

std::string RomSession::open(const std::uint8_t* bytes, std::size_t size,
                             std::optional<Profile> profile,
                             std::optional<int> instructionsPerFrame) {
    if (bytes == nullptr || size == 0) {
        return emptyRomText;
    }
    if (size > Machine::maxRomSize) {
        return romTooLarge(Machine::memoryCapacity).refusal;
    }
    std::memcpy(rom_.bytes, bytes, size);
    rom_.size = static_cast<std::uint32_t>(size);
    info_ = lookupRom(bytes, size);
    sha1_ = sha1Of(bytes, size);
    speedChoice_ = instructionsPerFrame;
    // start() carries the flag registers over to the new machine, so without this the last rom's
    // flags would reach this one.
    std::memset(machine_.flagRegisters, 0, sizeof machine_.flagRegisters);
    const RomVerdict verdict = start(profile);
    if (!verdict.accepted()) {
        rom_.size = 0;
        info_.reset();
        return verdict.refusal;
    }
    return {};
}

RomVerdict RomSession::start(std::optional<Profile> profile) {
    // Automatic: the database's profile, else Tavik's own machine.
    automatic_ = !profile.has_value();
    const Profile chosen =
        profile.value_or(info_ && info_->profile ? *info_->profile : defaultProfile);
    // The database's row counts only under Automatic; a profile the player picked runs without it,
    // even when the rom is known.
    play_ = romRunSettings(automatic_ && info_ ? &*info_ : nullptr, chosen);
    playedProfile_ = chosen;

    // A machine of its own each time: a rom's fault halts a machine for good.
    std::uint8_t flags[Machine::flagRegisterCapacity];
    std::memcpy(flags, machine_.flagRegisters, sizeof flags);
    machine_ = Machine{host_};
    machine_.timing = Timing::realTime;
    machine_.setProfile(chosen, play_.quirks);
    machine_.useFonts(play_.fonts);
    machine_.romAddress = play_.romAddress;
    std::memcpy(machine_.flagRegisters, flags, sizeof flags);
    host_.haltText.clear();
    // Comes after setProfile(), because the fallback speed is read from the machine's profile.
    setInstructionsPerFrame(speedChoice_);
    return machine_.replaceRom(rom_, randomSeed);
}

void RomSession::restart(std::optional<Profile> profile) {
    start(profile);
}

void RomSession::setInstructionsPerFrame(std::optional<int> count) {
    speedChoice_ = count;
    // A database speed needs a database profile beside it: a row with a speed alone leaves the
    // profile's default.
    const bool databaseSpeed = automatic_ && info_ && info_->profile && info_->tickrate;
    const int chosen = count.value_or(
        databaseSpeed ? *info_->tickrate : profileInfo(machine_.profile).defaultTickrate);
    instructionsPerFrame_ = std::clamp(chosen, minInstructionsPerFrame, maxInstructionsPerFrame);
}

void RomSession::runFrame(std::uint16_t keypad) {
    host_.keypad = keypad;
    // Lowered before the frame and checked after it: if no sound was rendered, the buffer would
    // still hold the last frame's samples and repeat them.
    host_.soundRendered = false;
    ::runFrame(machine_, instructionsPerFrame_);
    if (!host_.soundRendered) {
        audio_.renderSilence(); // a halted machine's frame
    }
}

std::vector<std::uint8_t> RomSession::saveState() const {
    return writeSaveState(machine_.state(), sha1_);
}

std::string RomSession::loadState(const std::uint8_t* bytes, std::size_t size) {
    // Read into a copy, so a refused state leaves the running machine untouched.
    MachineState state = machine_.state();
    std::string refusal = readSaveState(bytes, size, sha1_, state);
    if (!refusal.empty()) {
        return refusal;
    }
    machine_.state() = state;
    // A state keeps its profile but not the quirks the rom changes on it: a state of the
    // profile the rom plays as takes the rom's quirks again.
    if (machine_.profile == playedProfile_) {
        machine_.quirks = play_.quirks;
    }
    machine_.stateRestored();
    return {};
}

// Measures by writing a state for each profile, so there is no size constant to keep in step with
// the format.
std::size_t RomSession::largestState() {
    std::size_t largest = 0;
    for (const ProfileInfo& info : profiles) {
        MachineState state;
        state.profile = info.profile;
        state.quirks = info.quirks;
        state.memoryLimit = info.memorySize;
        largest = std::max(largest, writeSaveState(state, Sha1Digest{}).size());
    }
    return largest;
}
