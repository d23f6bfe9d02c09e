#pragma once

#include "core/machine.h"
#include "play/sha1.h"

#include <string>

struct Program;

// The save-state slots of the running rom: Shift and a slot key (F1-F9) save the machine into
// the slot, the key alone loads it back. Each rom has its own nine files, under
// $XDG_DATA_HOME/Brannick/Tavik/states/ (~/.local/share without it), named by the rom's SHA-1
// and the slot: "<40 hexadecimal digits>-<slot>.tvs". They are written as the settings file is,
// through a temporary file, a sync and a rename, so that a crash leaves the old state or the
// new one.

std::string stateSlotPath(const Sha1Digest& rom, int slot);

// Writes the machine of `program` into slot `slot` of its loaded rom; returns the text that
// tells the user.
std::string saveStateSlot(const Program& program, int slot);

// Reads slot `slot` of the loaded rom into the machine of `program`, which plays on as the state
// holds it
// (playRestoredState); returns the text that tells the user, and sets `loaded`. A missing,
// refused or unreadable slot leaves the machine exactly as it was. A slot holds a state in the
// file form of every front end (play/state_file.h).
std::string loadStateSlot(Program& program, int slot, bool& loaded);

// After each pass of a running rom: a slot key that went down saves or loads its slot, shows
// what happened for a moment and then the display again.
void serveStateSlotKeys(Program& program);
