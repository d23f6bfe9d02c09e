/*
 * Moves save states between files and the machine. Loading opens the path, checks type and size on
 * the open descriptor, reads the bytes and hands them to the parser; saving serialises the state
 * into a file prepared earlier.
 */
#include "tools/headless/state_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

bool loadStateFile(const char* path, const Sha1Digest& rom, Machine& machine,
                   std::optional<StatePlay>& play, std::string& reason) {
    // O_NONBLOCK: a FIFO is refused below instead of holding the run.
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat info {};
    std::vector<std::uint8_t> bytes;
    // fstat asks about the descriptor already open, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = "not a regular file";
    } else if (static_cast<std::size_t>(info.st_size) > largestStateFileSize()) {
        reason = "not a Tavik save state";
    } else {
        // The size limit above bounds this allocation.
        bytes.resize(static_cast<std::size_t>(info.st_size));
        const ssize_t got = ::read(descriptor, bytes.data(), bytes.size());
        if (got < 0) {
            reason = std::strerror(errno);
        } else {
            // A read may return fewer bytes than asked for; trimming keeps the zero filler from
            // being parsed as state.
            bytes.resize(static_cast<std::size_t>(got));
            reason = readStateFile(bytes.data(), bytes.size(), rom, lookupSha1(rom),
                                   machine.state(), play);
        }
    }
    ::close(descriptor);
    // Each branch above assigns the reason, so text left in it by the caller cannot turn a success
    // into a failure.
    return reason.empty();
}

bool writeStateFile(PendingFile& file, const Machine& machine, const Sha1Digest& rom,
                    const StatePlay& play) {
    const std::vector<std::uint8_t> bytes = ::writeStateFile(machine.state(), rom, play);
    return file.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
