/*
 * Holds a machine and the rom played on it, and keeps the two in step through opening, changed
 * settings, restarts and restored states. open and applySettings resolve the settings into a
 * RomPlay, which applyPlay puts on the machine and keeps in play_; running, stepping and saving
 * read it from there. Opening, closing or a change of how the rom plays drops the rewind states,
 * the debugger's history and the count of a partly stepped frame.
 */
#include "play/play_session.h"

#include "core/emulation_pass.h"
#include "core/frame.h"
#include "core/rom.h"
#include "play/stepping.h"

#include <algorithm>
#include <cstring>

// The debugger's callback holds this session's address, so the session must stay where it is while
// the debugger lives.
PlaySession::PlaySession(Host& host, RomLookup lookup)
    : lookup_(lookup), machine_(std::make_unique<Machine>(host)),
      debugger_(std::make_unique<Debugger>([this](Machine&) { stepInstruction(); })) {}

std::string PlaySession::open(const std::uint8_t* bytes, std::size_t size, std::string_view name,
                              const PlaySettings& settings, std::uint32_t seed) {
    // A file too large for a rom is not looked up and is resolved as an unknown one.
    const std::optional<RomInfo> known =
        size <= MachineState::maxRomSize ? lookup_(bytes, size) : std::nullopt;
    const RomPlay play = resolveRomPlay(settings, known, size);
    // The session's own fields are written only after the load succeeds, so a refusal leaves those
    // of the earlier rom.
    if (const char* refusal = loadRomForPlay(*machine_, bytes, size, play, seed)) {
        return refusal;
    }
    Machine& machine = *machine_;
    // Another rom's flag registers are never this one's: the front end hands this one's kept.
    std::memset(machine.flagRegisters, 0, sizeof machine.flagRegisters);
    rom_.assign(bytes, bytes + size);
    // Without a slash find_last_of gives npos, and adding 1 wraps it to 0, which keeps the whole
    // name.
    name_ = name.substr(name.find_last_of('/') + 1);
    sha1_ = sha1Of(bytes, size);
    known_ = known;
    settings_ = settings;
    romOpen_ = true;
    applyPlay(play);
    forgetPlayedStates();
    keptFlags_.forget();
    // Asked only now, as the answer depends on romOpen_, settings_ and the profile that applyPlay
    // has set. The zeros are the baseline until takeUpFlagRegisters brings stored registers.
    if (keepsFlagRegisters()) {
        keptFlags_.takeUp(machine, {});
    }
    return {};
}

void PlaySession::applyPlay(const RomPlay& play) {
    Machine& machine = *machine_;
    machine.setProfile(play.profile, play.quirks);
    machine.useFonts(play.fonts);
    machine.timing = play.timing;
    // Compared before play_ is overwritten; the host is told afterwards, when play_ already holds
    // the new turn.
    const bool turned = play.quarterTurns != play_.quarterTurns;
    play_ = play;
    if (turned) {
        machine.host->updateDisplayGeometry(machine);
    }
}

void PlaySession::forgetPlayedStates() {
    rewind_.clear();
    debugger_->forgetHistory();
    frameInstructions_ = 0;
}

bool PlaySession::applySettings(const PlaySettings& settings) {
    // Settings given again unchanged leave the rom as it plays, a restored state's way included.
    if (settings == settings_) {
        return false;
    }
    settings_ = settings;
    if (!romOpen_) {
        return false;
    }
    const RomPlay play = resolveRomPlay(settings, known_, rom_.size());
    if (play == play_) {
        return false;
    }
    // The states kept were played as the rom ran before: a change of how it runs leaves them
    // behind.
    forgetPlayedStates();
    applyPlay(play);
    return true;
}

void PlaySession::restart(std::uint32_t seed) {
    if (!romOpen_) {
        return;
    }
    const auto image = std::make_unique<RomImage>();
    std::memcpy(image->bytes, rom_.data(), rom_.size());
    image->size = static_cast<std::uint32_t>(rom_.size());
    // play_ follows a restored state, so a restart uses that state's address. rewind_ is not
    // cleared here, unlike in forgetPlayedStates.
    machine_->romAddress = play_.romAddress;
    machine_->replaceRom(*image, seed);
    frameInstructions_ = 0;
    debugger_->forgetHistory();
}

void PlaySession::close() {
    romOpen_ = false;
    rom_.clear();
    name_.clear();
    known_.reset();
    sha1_ = {};
    keptFlags_.forget();
    forgetPlayedStates();
    machine_->resetMachine(Machine::clockSeed());
    machine_->romEnd = 0;
    if (play_.quarterTurns != 0) {
        play_.quarterTurns = 0;
        machine_->host->updateDisplayGeometry(*machine_);
    }
    // play_ is reset only in part: its profile, timing and speed stay until the next rom is
    // opened.
    play_.colors.reset();
    play_.chosenBySize = false;
}

int PlaySession::runFrame() {
    if (!romOpen_) {
        return 0;
    }
    Machine& machine = *machine_;
    if (machine.timing == Timing::realTime) {
        // The :: is needed, as the member of the same name hides the free function.
        return ::runFrame(machine, play_.instructionsPerFrame);
    }
    // In classic timing the same number counts emulation passes, not instructions.
    return static_cast<int>(
        runEmulationPasses(machine, static_cast<std::uint32_t>(play_.instructionsPerFrame)));
}

std::uint32_t PlaySession::runPasses(std::uint32_t count) {
    return romOpen_ ? runEmulationPasses(*machine_, count) : 0;
}

void PlaySession::setKeypad(std::uint16_t keys) {
    for (int key = 0; key < 16; ++key) {
        // The shift binds tighter than the &, so bit n is keypad key n: 0x0021 presses keys 0 and
        // 5 and releases the others.
        machine_->keys[key] = (keys >> key & 1) != 0 ? 1 : 0;
    }
}

void PlaySession::stepInstruction() {
    stepPlayedInstruction(*machine_, play_.instructionsPerFrame, frameInstructions_);
}

void PlaySession::endSteppedFrame() {
    // A count of 0 means that no stepped frame is open, so a second call does nothing.
    if (frameInstructions_ != 0) {
        endFrame(*machine_);
        frameInstructions_ = 0;
    }
}

std::string PlaySession::title() const {
    return romOpen_ ? romPlayTitle(settings_, play_, known_, name_) : std::string(programTitle);
}

std::vector<std::uint8_t> PlaySession::saveState() const {
    // The speed and the turn are saved beside the machine's state, as restoreState takes them from
    // there.
    return writeStateFile(machine_->state(), sha1_,
                          StatePlay{play_.instructionsPerFrame, play_.quarterTurns});
}

std::string PlaySession::restoreState(const std::uint8_t* bytes, std::size_t size) {
    if (!romOpen_) {
        return "no rom is played";
    }
    // On the heap, as it is larger than a small stack (the page's) holds.
    const auto read = std::make_unique<MachineState>();
    std::optional<StatePlay> statePlay;
    // Read into a state of its own, so that a refused file leaves the machine and play_ unchanged.
    std::string reason = readStateFile(bytes, size, sha1_, known_, *read, statePlay);
    if (!reason.empty()) {
        return reason;
    }
    Machine& machine = *machine_;
    machine.state() = *read;
    // Starts from the present play to keep what a state does not bring, such as the rom's colours;
    // the rest follows the state, so that play_ matches the machine.
    RomPlay play = play_;
    play.profile = read->profile;
    play.quirks = read->quirks;
    play.fonts = read->fonts;
    play.romAddress = read->romAddress;
    play.timing = read->timing;
    if (statePlay) {
        play.instructionsPerFrame = statePlay->instructionsPerFrame;
        play.quarterTurns = statePlay->quarterTurns;
    } else {
        // A state of an older form: what the settings resolve, for the state's profile.
        const RomPlay resolved = resolveRomPlay(settings_, known_, rom_.size());
        // The resolved speed is meant for the resolved profile. If the state runs another one, the
        // user's count is taken, else that profile's default, clamped.
        play.instructionsPerFrame =
            resolved.profile == read->profile
                ? resolved.instructionsPerFrame
                : clampInstructionsPerFrame(settings_.instructionsPerFrame.value_or(
                      profileInfo(read->profile).defaultTickrate));
        play.quarterTurns = resolved.quarterTurns;
    }
    const bool turned = play.quarterTurns != play_.quarterTurns;
    play_ = play;
    debugger_->forgetHistory();
    frameInstructions_ = 0;
    if (turned) {
        machine.host->updateDisplayGeometry(machine);
    }
    machine.stateRestored();
    return {};
}

bool PlaySession::keepsFlagRegisters() const {
    return romOpen_ && KeptFlags::keptFor(settings_.keepFlagRegisters, machine_->profile);
}

void PlaySession::takeUpFlagRegisters(const FlagRegisters& kept) {
    keptFlags_.takeUp(*machine_, kept);
}

std::optional<PlaySession::FlagRegisters> PlaySession::changedFlagRegisters() {
    // keepsFlagRegisters has already checked the user's setting, so `keep` is simply true.
    return keepsFlagRegisters() ? keptFlags_.changed(*machine_, true) : std::nullopt;
}
