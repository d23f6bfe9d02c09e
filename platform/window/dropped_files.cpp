#include "platform/window/dropped_files.h"

#include <SDL_stdinc.h>
#include <utility>

namespace {

std::optional<std::string> dropped;

} // namespace

void takeDropEvent(const SDL_DropEvent& event) {
    if (event.file == nullptr) {
        return;
    }
    if (event.type == SDL_DROPFILE) {
        dropped = event.file;
    }
    SDL_free(event.file);
}

std::optional<std::string> takeDroppedFile() {
    // Asked on every pass of the main loop: nothing dropped costs one test.
    if (!dropped) {
        return std::nullopt;
    }
    std::optional<std::string> file = std::move(dropped);
    dropped.reset();
    return file;
}
