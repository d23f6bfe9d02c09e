/*
 * Saves the running machine to numbered slot files and reads it back, turning each outcome into a
 * sentence for the user. The per-pass entry takes a pending key press, runs the save or the load,
 * holds the rom while the text shows and then has the display drawn again. Both directions build
 * the file's path from the loaded rom's SHA-1, so a slot number reaches only files saved under
 * that same rom.
 */
#include "shell/play/state_slots.h"

#include "input/key_state.h"
#include "platform/files/files.h"
#include "platform/registry/user_folders.h"
#include "play/rom_database.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "shell/play/held_keys.h"
#include "shell/play/rom_play.h"

#include <chrono>
#include <string_view>

namespace {

// How long the text stays up, the rom held, before play goes on.
constexpr std::chrono::milliseconds feedbackPause{700};

std::string slotName(int slot) {
    return "slot " + std::to_string(slot);
}

} // namespace

std::string stateSlotPath(const Sha1Digest& rom, int slot) {
    return tavikDataFolder() + "/states/" + sha1Hex(rom) + "-" + std::to_string(slot) + ".tvs";
}

std::string saveStateSlot(const Program& program, int slot) {
    const Sha1Digest& rom = loadedRomSha1(program);
    const std::string path = stateSlotPath(rom, slot);
    const std::vector<std::uint8_t> bytes =
        writeStateFile(program.machine.state(), rom, playedStatePlay(program));
    // Mode 0600 lets only the owner read or write the file. An empty refusal means that the write
    // succeeded.
    const std::string refusal = writeWholeFile(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0600);
    if (!refusal.empty()) {
        return "The state could not be saved in " + slotName(slot) + ": " + refusal + ".";
    }
    return "State saved in " + slotName(slot) + ".";
}

std::string loadStateSlot(Program& program, int slot, bool& loaded) {
    const Sha1Digest& rom = loadedRomSha1(program);
    // Cleared before anything can fail, so that every early return reports a load that did not
    // happen.
    loaded = false;
    std::string contents;
    switch (readWholeFile(stateSlotPath(rom, slot), largestStateFileSize(), &contents)) {
    case ReadResult::Missing:
        return "No state saved in " + slotName(slot) + " for this rom.";
    case ReadResult::Unreadable:
        return "The state of " + slotName(slot) + " cannot be read.";
    case ReadResult::TooLarge:
        return "The state of " + slotName(slot) +
               " was refused: the file is too large to be a save state.";
    case ReadResult::Read:
        break;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(contents.data());
    std::optional<StatePlay> statePlay;
    // The reader gets the rom's digest and database record besides the bytes, and an empty reason
    // is its only sign of success. The machine may be played on only after that check.
    const std::string reason = readStateFile(bytes, contents.size(), rom, playedRomInfo(program),
                                             program.machine.state(), statePlay);
    if (!reason.empty()) {
        return "The state of " + slotName(slot) + " was refused: " + reason + ".";
    }
    loaded = true;
    playRestoredState(program, statePlay);
    return "State of " + slotName(slot) + " loaded.";
}

void serveStateSlotKeys(Program& program) {
    const SlotPress press = program.keyReader.takeSlotPress();
    // Slot 0 means no key went down. The press has been taken by now, so one made while the
    // machine is halted is dropped and does not wait for a later pass.
    if (press.slot == 0 || program.machine.halted) {
        return;
    }
    Machine& machine = program.machine;
    // Built before the load, which overwrites the machine's state.
    const HeldKeys heldKeys(machine);
    bool loaded = false;
    const std::string text = press.save ? saveStateSlot(program, press.slot)
                                        : loadStateSlot(program, press.slot, loaded);
    showFeedback(program, text.c_str(), feedbackPause);
    if (loaded) {
        heldKeys.showRestored(machine);
    } else {
        // A save or a failed load has restored nothing, so drawing the unchanged machine again is
        // enough.
        machine.host->renderFrame(machine);
    }
}
