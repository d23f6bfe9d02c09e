#include "shell/recent_rom.h"

#include "platform/dialogs/dialogs.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> pending;

} // namespace

void noteRecentRom(const char* path) {
    // A restart notes the same rom again, which needs no second entry.
    if (pending.empty() || pending.back() != path) {
        pending.emplace_back(path);
    }
}

void addPendingRecentRoms() {
    for (const std::string& path : pending) {
        addRecentRom(path.c_str());
    }
    pending.clear();
}
