#pragma once

#include "platform/message_box/message_box.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The open-file dialog, the colour chooser and the key configuration over GTK 3, beside the
// message boxes. Main thread only. Each dialog is modal over mainWindow, keeps the main window
// repainted while it is open, and once it closes does what the program gave setAfterDialog.

// What every dialog does once it has closed: the program drops the input that arrived while the
// dialog was open, so that no key typed in it reaches the menu or a rom. Nothing until given.
using AfterDialog = void (*)();
void setAfterDialog(AfterDialog after);

// What the open-file dialog shows beside its list for the highlighted file: a text, and a
// picture that plays its frames in turn, a few a second.
struct FilePreview {
    std::string text;
    int width = 0; // of every frame, in pixels
    int height = 0;
    std::vector<std::vector<std::uint32_t>> frames; // 0xAARRGGBB, row after row; often none
};

// Makes the previews of the open-file dialog. The dialog asks it off its own thread, for one
// file at a time, so that moving through the list stays instant.
class FilePreviewer {
  public:
    // The preview of the file at `path`. Once `cancelled` is set (the highlight moved on) the
    // preview is not shown: return soon, with anything.
    virtual FilePreview preview(const char* path, const std::atomic<bool>& cancelled) const = 0;

  protected:
    ~FilePreviewer() = default;
};

// The desktop's open-file dialog, accepting only existing files (a FIFO or a device too),
// listing the CHIP-8 roms (.ch8, .c8, .sc8, .xo8, in any case) or, as the second choice, all
// files. It opens in `startFolder`, or in the current folder when that is null or no folder,
// and fits on the screen. With a `previewer`, the highlighted file's preview shows beside the
// list. True when a file was picked; its full path is then in `path`, zero-terminated. A path
// that does not fit in `capacity` is not picked (a cut path would name another file): a box
// says so.
bool openFileDialog(char* path, std::size_t capacity, const char* startFolder,
                    const FilePreviewer* previewer = nullptr);

// Adds the rom file at `path`, just accepted, to the desktop's recently used files (the file that
// GTK's recent manager keeps), where the open-file dialogs of every program list it under
// "Recent"; the folders of the last five are also the shortcuts of openFileDialog. Loads no GTK
// and may be called from any thread. Says nothing when the file cannot be written: the list is
// a convenience.
void addRecentRom(const char* path);

// A slot of the custom colours that holds none yet; it is not a colour (its top byte is set).
inline constexpr std::uint32_t noCustomColor = 0xFFFFFFFF;

// The colour chooser, starting at `rgb` (0x00BBGGRR) with the 16 custom colours `custom`
// (read and updated in place: a confirmed colour not yet on offer becomes the first of them).
// Only the slots that hold a colour are offered; the others are noCustomColor.
// True when the user confirmed; the colour is then in `rgb`.
// Without a display for GTK, both dialogs say in a box that they cannot open, and answer false.
bool chooseColor(std::uint32_t* rgb, std::uint32_t custom[16]);

// The key configuration of the input library's action map: each action with its key and
// gamepad control, changed by picking the action and pressing the new control; OK applies and
// stores the map (a box says when it could not be stored), Cancel keeps the old one. Returns when
// the user closed it; nothing before the input library started. Without a display for GTK, a
// box says that it cannot open.
void configureKeys();
