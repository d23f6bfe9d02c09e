#pragma once

#include "platform/files/files.h"

#include <memory>
#include <string>

// The settings file as bytes on disk: read without ever blocking, replaced in one atomic step,
// one process at a time.

// Reads the whole file at `path` as readWholeFile does; a file of more than 16 MiB, far above
// any that Tavik writes, is TooLarge.
ReadResult readSettingsFile(const std::string& path, std::string* contents);

// The lock that lets one process at a time read, change and replace the file at `path`: the
// FolderLock of the folder of the file a symbolic link names, which needs no lock file. Taking
// it waits for another holder two seconds at most, so that a save never hangs; the directory
// is made when there is none.
class SettingsFileLock {
  public:
    explicit SettingsFileLock(const std::string& path);
    ~SettingsFileLock();
    SettingsFileLock(const SettingsFileLock&) = delete;
    SettingsFileLock& operator=(const SettingsFileLock&) = delete;

    bool held() const;
    // Not held because another process kept the lock for the whole wait.
    bool busy() const;

  private:
    std::unique_ptr<FolderLock> lock;
};

// Replaces the file at `path` with `contents`; the caller holds its SettingsFileLock. The new
// contents go to an unnamed temporary file where the file system allows it (a named one,
// "<file>.saving-XXXXXX", otherwise), are synced, get a temporary name beside the file and are
// renamed over it, then the directory is synced: a crash leaves the old file or the new one.
// Temporary files of that pattern that a crashed save left behind, regular files of this user,
// are removed first. A symbolic link is followed to the file it names, which is replaced while
// the link stays; an existing file keeps its permission bits, a new one gets 0600. With
// `keepOldAsBroken`, what is at the file's place now is first kept as "<file>.broken" (the
// first free of "<file>.broken", "<file>.broken.2", "<file>.broken.3"...: an older one is never
// replaced), a line on standard error says so, and the new file gets 0600, since the bits of a
// file that could not be read may be why. False when anything failed: the temporary file is
// then removed and the file is where it was.
bool replaceSettingsFile(const std::string& path, const std::string& contents,
                         bool keepOldAsBroken);
