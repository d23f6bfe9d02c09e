#include "platform/dialogs/dialogs_none.h"

#include <mutex>
#include <utility>

namespace {

// Functions' own statics, so that a handler set while other files are initialised stays set.
FileDialogHandler& fileHandler() {
    static FileDialogHandler installed;
    return installed;
}

ColorDialogHandler& colorHandler() {
    static ColorDialogHandler installed;
    return installed;
}

RecentRomHandler& recentHandler() {
    static RecentRomHandler installed;
    return installed;
}

// The recent roms are added from a thread of the program's own, while the test sets its handler
// on the main thread.
std::mutex& recentHandlerLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

void setFileDialogHandler(FileDialogHandler handler) {
    fileHandler() = std::move(handler);
}

void setColorDialogHandler(ColorDialogHandler handler) {
    colorHandler() = std::move(handler);
}

void setRecentRomHandler(RecentRomHandler handler) {
    const std::lock_guard guard(recentHandlerLock());
    recentHandler() = std::move(handler);
}

// Nothing shows, so nothing is previewed.
bool openFileDialog(char* path, std::size_t capacity, const char* startFolder,
                    const FilePreviewer*) {
    return fileHandler() && fileHandler()(path, capacity, startFolder);
}

bool chooseColor(std::uint32_t* rgb, std::uint32_t custom[16]) {
    return colorHandler() && colorHandler()(rgb, custom);
}

void addRecentRom(const char* path) {
    RecentRomHandler handler;
    {
        const std::lock_guard guard(recentHandlerLock());
        handler = recentHandler();
    }
    if (handler) {
        handler(path);
    }
}
