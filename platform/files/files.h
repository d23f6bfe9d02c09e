#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Files read and written whole: read with a bound on their size and without ever blocking,
// written in one atomic step, so that a crash, a kill or a full disk leaves the old file or the
// new one and never a part of either.

enum class ReadResult { Read, Missing, Unreadable, TooLarge };

// Reads the whole file at `path` into `contents`. Unreadable when it exists but is not a
// regular file (a FIFO, a device, a directory, checked before it is opened and again on the
// open descriptor) or cannot be opened or read; Missing when there is no file at all; TooLarge
// when it holds more than `largest` bytes, found from its size before a byte is read.
ReadResult readWholeFile(const std::string& path, std::size_t largest, std::string* contents);

// The first `count` bytes of the regular file at `path`, fewer when it is shorter; empty when
// it cannot be read. Never blocks, as readWholeFile.
std::string readFileStart(const std::string& path, std::size_t count);

// A complete file made beside the file it becomes before it takes that name, so that the name
// never stands for a part of it. The bytes go to an unnamed temporary file where the file
// system allows it, to a named one ("<file>.saving-XXXXXX") otherwise; the destructor removes
// a named one again unless it was put in place.
class PendingFile {
  public:
    // The file that will stand at `path`, created with `mode` as open() would (less the umask).
    PendingFile(const std::string& path, mode_t mode);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // False, with error() set, when the folder could not take a new file.
    bool ready() const { return fd_ >= 0; }
    // Appends `bytes`; false, with error() set, when they could not all be written.
    bool write(std::string_view bytes);
    // Gives the file the permission bits `mode` exactly, whatever the umask.
    bool setMode(mode_t mode);
    // Syncs the file, renames it over the path it was made for, then syncs the folder. What
    // stands there is replaced, a symbolic link included: a rename never writes through a
    // link. False, with error() set and the path as it was, when anything failed.
    bool replace();
    // Syncs the file and gives it the name `path` in the same folder, only where nothing stands
    // yet: false with error() EEXIST otherwise, and the file may then take another name.
    bool create(const std::string& path);

    // The errno of the first failure, 0 while there was none.
    int error() const { return error_; }

  private:
    bool fail();
    bool sync();
    bool giveTemporaryName();

    std::string path_;
    std::string named_; // the temporary file's name, empty while it has none
    int fd_ = -1;
    int error_ = 0;
    bool synced_ = false;
};

// The lock that lets one save of Tavik at a time change the files of `folder`: an exclusive
// flock on the folder itself, so that it needs no file of its own and a process killed while
// it holds it leaves nothing behind. Taking it waits for another holder two seconds at most,
// so that a save never hangs.
class FolderLock {
  public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Not held because another process kept the lock for the whole wait.
    bool busy() const { return timedOut_; }

  private:
    int fd_ = -1;
    bool timedOut_ = false;
};

// Removes what saves of the file at `path` that were killed midway left beside it: only names
// of the temporary pattern above, only regular files of this user, never what a link there
// names. Run under the folder's lock, when no other save of Tavik has a temporary file there.
void removeStaleTemporaries(const std::string& path);

// Why `path` must not be replaced by a file of Tavik's, in a few words; empty when it may: when
// nothing stands there or a regular file does. A symbolic link is refused rather than followed
// or replaced, so that no file of Tavik's ever lands where a link points, nor takes the place of
// a link that a user made; so is anything that is not a regular file (a FIFO, a device, a
// folder).
std::string refusedDestination(const std::string& path);

// The folder part of `path`: "." for a name without one.
std::string folderOf(const std::string& path);

// Writes `contents` as the file at `path` in one atomic step, its folders made as needed. The
// destination is refused as refusedDestination says; a file that is replaced keeps its
// permission bits, a new one gets `mode` (less the umask). Saves of Tavik into one folder take
// turns (a lock on the folder itself, so that a save killed midway leaves no lock file); a
// temporary file that such a save left behind is removed first. Empty when the file was
// written, otherwise why not, in a few words; the file is then as it was.
std::string writeWholeFile(const std::string& path, std::string_view contents, mode_t mode);

// The same for contents too large to hold at once: `fill` appends them to the pending file and
// returns false when they could not all be written, the file's error() then saying why, or, at
// 0, that the contents themselves could not be read.
std::string writeWholeFile(const std::string& path, mode_t mode,
                           const std::function<bool(PendingFile&)>& fill);
