#include "shell/play/rom_play.h"

#include "core/rom.h"
#include "input/key_state.h"
#include "platform/input_library/library.h"
#include "platform/rom_file/rom_file.h"
#include "platform/window/window.h"
#include "presentation/display_frame.h"
#include "presentation/display_geometry.h"
#include "shell/app/program.h"
#include "shell/debugger/debugger_screen.h"
#include "shell/play/kept_flags.h"
#include "shell/play/rewind.h"
#include "shell/settings/rom_choices_store.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// The picture turned as `quarterTurns` says, its geometry fitted at once.
void turnDisplay(Program& program, int quarterTurns) {
    if (program.screen.geometry.quarterTurns != quarterTurns) {
        program.screen.geometry.quarterTurns = quarterTurns;
        if (program.machine.host != nullptr) {
            program.machine.host->updateDisplayGeometry(program.machine);
        }
    }
}

void applyToMachine(Program& program, const RomPlay& play) {
    program.machine.setProfile(play.profile, play.quirks);
    program.machine.useFonts(play.fonts);
    program.machine.timing = play.timing;
    program.loaded.instructionsPerFrame = play.instructionsPerFrame;
}

} // namespace

namespace {

// Where a control of the database stands in the text: the directions and buttons in the order
// a player reads them, then anything else.
int controlRank(std::string_view name) {
    constexpr std::string_view order[] = {
        "up",        "down",        "left",        "right",        "a",        "b",
        "player2Up", "player2Down", "player2Left", "player2Right", "player2A", "player2B"};
    for (std::size_t rank = 0; rank < std::size(order); ++rank) {
        if (order[rank] == name) {
            return static_cast<int>(rank);
        }
    }
    return static_cast<int>(std::size(order));
}

// "player2Up" as "player 2 up".
std::string controlWords(std::string_view name) {
    std::string words;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((std::isdigit(byte) || std::isupper(byte)) && !words.empty() && words.back() != ' ') {
            words += ' ';
        }
        words += static_cast<char>(std::tolower(byte));
        if (std::isdigit(byte)) {
            words += ' ';
        }
    }
    while (!words.empty() && words.back() == ' ') {
        words.pop_back();
    }
    return words;
}

} // namespace

std::string romKeysText(std::span<const RomKey> keys, std::string (*nameOf)(int key)) {
    std::vector<RomKey> controls(keys.begin(), keys.end());
    std::sort(controls.begin(), controls.end(), [](const RomKey& a, const RomKey& b) {
        const int rankA = controlRank(a.name);
        const int rankB = controlRank(b.name);
        return rankA != rankB ? rankA < rankB : a.name < b.name;
    });
    std::string text;
    for (const RomKey& control : controls) {
        const std::string key = nameOf(control.key);
        if (!key.empty()) {
            text += (text.empty() ? "Keys: " : ", ") + controlWords(control.name) + " " + key;
        }
    }
    return text;
}

bool replaceRomForPlay(Program& program, const char* path, std::uint32_t seed) {
    Machine& machine = program.machine;
    const auto image = std::make_unique<RomImage>();
    if (!readRom(path, *image, *machine.host, Machine::memoryCapacity)) {
        return false;
    }
    // The rom's own choices decide the profile, and with it the memory it is loaded into.
    const PlaySettings chosen =
        romPlaySettings(program.playSettings, loadRomChoices(sha1Of(image->bytes, image->size)),
                        program.playOverrides);
    const RomPlay resolved =
        resolveRomPlay(chosen, program.loaded.lookup(image->bytes, image->size), image->size);
    if (const char* refusal = loadRomForPlay(machine, image->bytes, image->size, resolved, seed)) {
        machine.host->showErrorBox(refusal);
        return false;
    }
    return true;
}

void playAcceptedRom(Program& program, const char* path) {
    const std::uint8_t* rom = program.machine.memory + program.machine.romAddress;
    program.loaded.size = program.machine.romEnd - program.machine.romAddress;
    program.loaded.info = program.loaded.lookup(rom, program.loaded.size);
    program.loaded.sha1 = sha1Of(rom, program.loaded.size);
    program.loaded.path = path;
    program.playedRom = program.loaded.sha1;
    program.romChoices = loadRomChoices(program.loaded.sha1);
    program.romKeyMap = useRomControlMap(romChoicesKey(program.loaded.sha1));
    forgetDebuggerRun(program);
    program.loaded.applied.reset(); // another rom's states are never this one's
    applyPlaySettings(program);
    program.keptFlags.takeUp(program.machine, program.playSettings.keepFlagRegisters,
                             program.loaded.sha1);
}

namespace {

// How the loaded rom plays by the precedence of its own choices, the run's overrides, the
// database and the settings for all roms.
RomPlayPick pickLoadedRomPlay(const Program& program) {
    RomPlayPick pick = pickRomPlay(program.playSettings, program.settings.palette(),
                                   program.settings.useRomColors, program.romChoices,
                                   program.playOverrides, program.loaded.info, program.loaded.size);
    pick.ownSettings = pick.ownSettings || program.romKeyMap;
    return pick;
}

// The title for `pick`, with the keys that play the rom in the user's key map.
void showTitle(const Program& program, const RomPlayPick& pick) {
    if (program.loaded.path.empty()) {
        setWindowTitle(std::string(programTitle).c_str());
        return;
    }
    std::string title = pickedRomTitle(pick, program.loaded.info, program.loaded.path);
    const std::string keys =
        program.loaded.info ? romKeysText(program.loaded.info->keys, keypadKeyName) : std::string();
    if (!keys.empty()) {
        title += " - " + keys;
    }
    setWindowTitle(title.c_str());
}

} // namespace

void applyPlaySettings(Program& program) {
    RomPlayPick pick = pickLoadedRomPlay(program);
    const PlaySettings& chosen = pick.settings;
    if (program.loaded.applied && program.loaded.applied->chosen == chosen) {
        pick.play = program.loaded.applied->play;
        showTitle(program, pick); // the key map may have changed
        return;
    }
    const RomPlay& play = pick.play;
    // The states kept for rewinding and stepping back were played as the rom ran before: a
    // change of how it runs leaves them behind, Options left unchanged keeps them.
    if (!program.loaded.applied || !(program.loaded.applied->play == play)) {
        program.rewind.forget();
    }
    program.loaded.applied = LoadedRom::AppliedPlay{chosen, play};
    applyToMachine(program, play);
    showTitle(program, pick);
    turnDisplay(program, play.quarterTurns);
}

void playRestoredState(Program& program, const std::optional<StatePlay>& statePlay) {
    const Machine& machine = program.machine;
    // The title names how the state plays, as the rom's own settings or the others chose it.
    RomPlayPick pick = pickLoadedRomPlay(program);
    const PlaySettings& chosen = pick.settings;
    RomPlay& play = pick.play;
    // A state of an older form kept no instructions per frame: the settings' for its profile.
    if (play.profile != machine.profile) {
        play.instructionsPerFrame = clampInstructionsPerFrame(
            chosen.instructionsPerFrame.value_or(profileInfo(machine.profile).defaultTickrate));
    }
    play.profile = machine.profile;
    play.quirks = machine.quirks;
    play.fonts = machine.fonts;
    play.romAddress = machine.romAddress;
    play.timing = machine.timing;
    if (statePlay) {
        play.instructionsPerFrame = statePlay->instructionsPerFrame;
        play.quarterTurns = statePlay->quarterTurns;
    }
    program.loaded.applied = LoadedRom::AppliedPlay{chosen, play};
    program.loaded.instructionsPerFrame = play.instructionsPerFrame;
    showTitle(program, pick);
    turnDisplay(program, play.quarterTurns);
}

StatePlay playedStatePlay(const Program& program) {
    return StatePlay{program.loaded.instructionsPerFrame, program.screen.geometry.quarterTurns};
}

Palette shownPalette(const Program& program) {
    if (program.loaded.applied && program.romChoices && program.romChoices->colors) {
        return *program.romChoices->colors;
    }
    return program.loaded.applied
               ? shownCellColors(program.settings.palette(), program.settings.useRomColors,
                                 program.loaded.applied->play)
               : program.settings.palette();
}

const Sha1Digest& loadedRomSha1(const Program& program) {
    return program.loaded.sha1;
}

void closeRom(Program& program) {
    program.keptFlags.forget(program.machine, program.playSettings.keepFlagRegisters);
    program.machine.resetMachine(Machine::clockSeed());
    program.romLoaded = false;
    program.playedRom.reset();
    program.romChoices.reset();
    program.romKeyMap = false;
    useRomControlMap("");
    program.loaded.info.reset();
    program.loaded.size = 0;
    program.loaded.path.clear();
    program.loaded.applied.reset();
    turnDisplay(program, 0);
    setWindowTitle(std::string(programTitle).c_str());
}

const std::optional<RomInfo>& playedRomInfo(const Program& program) {
    return program.loaded.info;
}

const std::string& playedRomPath(const Program& program) {
    return program.loaded.path;
}

void setRomLookup(Program& program, RomLookup lookup) {
    program.loaded.lookup = lookup;
}
