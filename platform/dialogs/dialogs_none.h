#pragma once

#include "platform/dialogs/dialogs.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// The open-file dialog and the colour chooser of tavik_dialogs_none, for programs that must
// show no dialog (the tests): nothing opens; each call goes to its handler, which answers for
// the user. Without a handler a dialog answers as if cancelled. The recent roms go to their
// handler too, and nowhere without one; that handler may be called from any thread, and is set
// and called under a lock.

using FileDialogHandler =
    std::function<bool(char* path, std::size_t capacity, const char* startFolder)>;
using ColorDialogHandler = std::function<bool(std::uint32_t* rgb, std::uint32_t custom[16])>;

void setFileDialogHandler(FileDialogHandler handler);
using RecentRomHandler = std::function<void(const char* path)>;

void setColorDialogHandler(ColorDialogHandler handler);
void setRecentRomHandler(RecentRomHandler handler);
