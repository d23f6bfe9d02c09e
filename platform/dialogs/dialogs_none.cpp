#include "platform/dialogs/dialogs_none.h"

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

} // namespace

void setFileDialogHandler(FileDialogHandler handler) {
    fileHandler() = std::move(handler);
}

void setColorDialogHandler(ColorDialogHandler handler) {
    colorHandler() = std::move(handler);
}

void setRecentRomHandler(RecentRomHandler handler) {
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
    if (recentHandler()) {
        recentHandler()(path);
    }
}
