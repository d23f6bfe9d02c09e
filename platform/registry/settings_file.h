#pragma once

#include <string>

// The settings file as bytes on disk: read without ever blocking, replaced in one atomic step.

enum class ReadResult { Read, Missing, Unreadable };

// Reads the whole file at `path`. Unreadable when it exists but is not a regular file (a FIFO,
// a device, a directory, checked before it is opened and again on the open descriptor) or
// cannot be opened or read; Missing when there is no file at all.
ReadResult readSettingsFile(const std::string& path, std::string* contents);

// Replaces the file at `path` with `contents`: a temporary file beside it, fsync, rename, then
// fsync of the directory. A symbolic link is followed to the file it names, which is replaced
// while the link stays; an existing file keeps its permission bits (a new one gets 0600). With
// `keepOldAsBroken`, what is at the file's place now is first kept as "<file>.broken",
// replacing an older one, and a line on standard error says so. False when anything failed:
// the temporary file is then removed and the file is where it was.
bool replaceSettingsFile(const std::string& path, const std::string& contents,
                         bool keepOldAsBroken);
