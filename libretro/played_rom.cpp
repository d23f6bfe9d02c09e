#include "libretro/played_rom.h"

#include "libretro/random_seed.h"
#include "libretro/serialized_state.h"
#include "play/buzzer_color.h"

#include <optional>

std::string PlayedRom::open(const Frontend& frontend, const std::uint8_t* data, std::size_t size,
                            const char* path, const CoreChoices& choices) {
    if (data != nullptr) {
        bytes_.assign(data, data + size);
    }
    name_ = path != nullptr ? path : "rom";
    settings_ = playSettings(choices);
    std::string refusal =
        session_.open(bytes_.data(), bytes_.size(), name_, settings_, libretroRandomSeed);
    if (!refusal.empty()) {
        return refusal;
    }
    const std::optional<RomInfo>& info = session_.romInfo();
    pad_ = PadMap(info ? info->keys : std::span<const RomKey>{});
    frontend.call(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS,
                  const_cast<retro_input_descriptor*>(pad_.descriptors()));
    applyTurn(frontend);
    declareMemory(frontend);
    draw(choices);
    shownWidth_ = picture_.width(); // the geometry of the front end's first look
    shownHeight_ = picture_.height();
    frontend.log(RETRO_LOG_INFO, session_.title().c_str());
    return {};
}

void PlayedRom::applySpeed(const CoreChoices& choices) {
    settings_.instructionsPerFrame = playSettings(choices).instructionsPerFrame;
    session_.applySettings(settings_);
}

// As the desktop's Restart, and its return from a fault, which ends the halt.
void PlayedRom::restart(const Frontend& frontend, const CoreChoices& choices) {
    const PlaySettings settings = playSettings(choices);
    keepFlagRegisters();
    session_.machine().halted = false;
    const std::string refusal =
        session_.open(bytes_.data(), bytes_.size(), name_, settings, libretroRandomSeed);
    if (refusal.empty()) {
        settings_ = settings;
    } else {
        frontend.tell(refusal.c_str(), RETRO_LOG_WARN, messageMilliseconds);
        session_.restart(libretroRandomSeed);
    }
    saveMemoryTakenUp_ = false;           // the flags outlast the run
    picture_.takeLastFrame(FrameCarry{}); // a new run starts without a last frame
    followMachine(frontend);
}

void PlayedRom::runFrame(const Frontend& frontend, std::uint16_t keypad,
                         const CoreChoices& choices) {
    keepFlagRegisters();
    session_.setKeypad(keypad);
    host_.soundRendered = false;
    session_.runFrame();
    if (!host_.soundRendered) {
        audio_.renderSilence(); // a halted machine's frame
    }
    keepFlagRegisters();
    if (!host_.haltText.empty() && !haltTold_) {
        haltTold_ = true;
        frontend.tell(host_.haltText.c_str(), RETRO_LOG_ERROR, messageMilliseconds);
    }
    draw(choices);
    if (geometryDue_ || picture_.width() != shownWidth_ || picture_.height() != shownHeight_) {
        geometryDue_ = false;
        shownWidth_ = picture_.width();
        shownHeight_ = picture_.height();
        retro_game_geometry shown = geometry();
        frontend.call(RETRO_ENVIRONMENT_SET_GEOMETRY, &shown);
    }
}

void PlayedRom::draw(const CoreChoices& choices) {
    const CellColors colors =
        session_.cellColors(schemePalette(choices.colors), choices.colors == ColorScheme::rom);
    const std::optional<RomColors>& named =
        session_.romInfo() ? session_.romInfo()->colors : std::nullopt;
    std::optional<std::uint32_t> border;
    if (choices.buzzerBorder && namesBuzzerColors(named)) {
        border = romBackdropColor(named, true, session_.machine().soundTimer != 0);
    }
    picture_.draw(session_.machine(), colors, frontendTurns_ ? 0 : session_.play().quarterTurns,
                  choices.flicker, border);
}

// The picture's cells are square. The aspect ratio is the shown picture's: where the front end
// turns the picture on its side, its height's to its width's.
retro_game_geometry PlayedRom::geometry() const {
    const unsigned width = picture_.width();
    const unsigned height = picture_.height();
    const bool onItsSide = frontendTurns_ && (session_.play().quarterTurns & 1) != 0;
    const float aspect = onItsSide ? static_cast<float>(height) / static_cast<float>(width)
                                   : static_cast<float>(width) / static_cast<float>(height);
    return {width, height, Picture::maxWidth, Picture::maxHeight, aspect};
}

bool PlayedRom::serialize(std::uint8_t* out, std::size_t size) const {
    FrameCarry carry;
    carry.tonePosition = audio_.tonePosition();
    picture_.keepLastFrame(carry);
    return writeSerializedState(session_.saveState(), carry, out, size);
}

std::string PlayedRom::unserialize(const Frontend& frontend, const std::uint8_t* bytes,
                                   std::size_t size) {
    const std::optional<SerializedState> read = readSerializedState(bytes, size);
    if (!read) {
        return "The state is not one of Tavik's libretro core.";
    }
    std::string refusal = session_.restoreState(read->stateFile, read->stateFileSize);
    if (!refusal.empty()) {
        return refusal;
    }
    audio_.placeTone(read->carry.tonePosition);
    picture_.takeLastFrame(read->carry);
    // The state's flag registers are the machine's now, even where it was loaded before the
    // first frame took up the save memory's: they go to the save memory after the next frame.
    saveMemoryTakenUp_ = true;
    followMachine(frontend);
    return {};
}

// The picture's turn as the session plays it: the front end's where it takes it, else the
// core's own. Asked again only when the turn changed (a restored state may bring another);
// true then.
bool PlayedRom::applyTurn(const Frontend& frontend) {
    const int turns = session_.play().quarterTurns;
    if (turns == turnGiven_) {
        return false;
    }
    turnGiven_ = turns;
    unsigned counterClockwise = static_cast<unsigned>(4 - turns) % 4;
    frontendTurns_ = frontend.call(RETRO_ENVIRONMENT_SET_ROTATION, &counterClockwise);
    return true;
}

void PlayedRom::declareMemory(const Frontend& frontend) {
    Machine& machine = session_.machine();
    memoryDescriptor_ = {};
    memoryDescriptor_.flags = RETRO_MEMDESC_SYSTEM_RAM;
    memoryDescriptor_.ptr = machine.memory;
    memoryDescriptor_.len = machine.memoryLimit;
    retro_memory_map map{&memoryDescriptor_, 1};
    frontend.call(RETRO_ENVIRONMENT_SET_MEMORY_MAPS, &map);
}

// After the machine was given another profile or state: its memory's size, the turn, a fault.
void PlayedRom::followMachine(const Frontend& frontend) {
    if (memoryDescriptor_.len != session_.machine().memoryLimit) {
        declareMemory(frontend);
    }
    // Run-ahead and rewind restore a state every frame: the geometry goes again only when the
    // turn, and with it the aspect, changed.
    if (applyTurn(frontend)) {
        geometryDue_ = true;
    }
    // A machine that runs again (a state from before a fault) has nothing left to tell; one
    // halted already told its fault when it stopped.
    if (!session_.machine().halted) {
        host_.haltText.clear();
    }
    haltTold_ = session_.machine().halted;
}

// The rom's flag registers: the front end's save memory taken up before the first frame, and
// what the rom changed handed back after each.
void PlayedRom::keepFlagRegisters() {
    if (!saveMemoryTakenUp_) {
        saveMemoryTakenUp_ = true;
        if (session_.keepsFlagRegisters()) {
            session_.takeUpFlagRegisters(saveMemory_);
        }
        return;
    }
    if (const auto changed = session_.changedFlagRegisters()) {
        saveMemory_ = *changed;
    }
}
