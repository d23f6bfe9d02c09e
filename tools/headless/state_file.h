#pragma once

#include "core/machine.h"
#include "platform/files/files.h"
#include "play/sha1.h"
#include "play/state_file.h"

#include <optional>
#include <string>

// --load-state: reads the save state at `path`, a state of the rom `rom`, into `machine` and how
// it was played into `play` (play/state_file.h, the form every front end writes). On a refusal
// `reason` says why in one line and the machine is as it was.
bool loadStateFile(const char* path, const Sha1Digest& rom, Machine& machine,
                   std::optional<StatePlay>& play, std::string& reason);

// --save-state: writes the machine's state, played as `play`, into `file` (made ready before the
// run). False, with the file's error set, when it could not be written.
bool writeStateFile(PendingFile& file, const Machine& machine, const Sha1Digest& rom,
                    const StatePlay& play);
