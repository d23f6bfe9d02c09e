#pragma once

#include "core/machine.h"
#include "core/save_state.h"
#include "platform/files/files.h"

#include <string>

// --load-state: reads the save state at `path`, a state of the rom `rom`, into `machine`. On a
// refusal `reason` says why in one line and the machine is as it was.
bool loadStateFile(const char* path, const RomDigest& rom, Machine& machine, std::string& reason);

// --save-state: writes the machine's state into `file` (made ready before the run). False, with
// the file's error set, when it could not be written.
bool writeStateFile(PendingFile& file, const Machine& machine, const RomDigest& rom);
