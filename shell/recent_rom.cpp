#include "shell/recent_rom.h"

#include "platform/dialogs/dialogs.h"

#include <string>

namespace {

std::string pending;

} // namespace

void noteRecentRom(const char* path) {
    pending = path;
}

void addPendingRecentRom() {
    if (!pending.empty()) {
        addRecentRom(pending.c_str());
        pending.clear();
    }
}
