#include "tools/headless/host.h"

#include "core/host.h"
#include "core/machine.h"

#include <cstdio>

namespace {

constexpr std::uint8_t criticalFlag = 0x80;

// The longest core text (1000 characters) with the exit line still fits.
char messageText[1100];

} // namespace

void showMessage(const char* text, std::uint8_t flags, int, std::uint32_t) {
    const bool critical = (flags & criticalFlag) != 0;
    std::snprintf(messageText, sizeof messageText, "%s%s", text,
                  critical ? "\nPress any key to exit the emulator." : "");
    if (critical) {
        appState.haltedOnError = true;
    }
}

void renderFrame() {}

void updateDisplayGeometry() {}

int firstHeldKey() {
    return machine.lowestHeldKey();
}

// Refused and unreadable roms: the runner sees `romLoaded` still false and exits with 2.
void showErrorBox(const char* text) {
    std::fprintf(stderr, "tavik-headless: %s\n", text);
}

const char* shownMessage() {
    return messageText;
}
