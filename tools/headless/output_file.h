#pragma once

#include "platform/files/files.h"

#include <memory>
#include <string>

// The files a run writes at its end (--screen, --save-state, --audio): made ready before the
// run, so that one that cannot be written is refused at once rather than after millions of
// steps, and put in place whole at the end, so that an output file named as the loaded state,
// a run killed midway or a full disk never leaves a file cut short or destroys the old one.

// The file that will stand at `path`; null, with `reason` set, when it cannot be written: its
// folder cannot take a new file, or a symbolic link or something other than a regular file (a
// FIFO, a device, a folder) stands there.
std::unique_ptr<PendingFile> prepareOutputFile(const std::string& path, std::string& reason);

// Puts `file`, written to, in place of the file it was made for. False, with `reason` set,
// when a write or the replacement failed: the file that stood there is then as it was.
bool finishOutputFile(PendingFile& file, std::string& reason);
