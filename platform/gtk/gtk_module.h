#pragma once

#include <cstddef>
#include <cstdint>

// The program links no GTK: the message boxes and dialogs that GTK shows live in a module of
// their own, libtavik-gtk.so, loaded when the first of them opens. Starting the program then
// spares the dynamic loader the libraries that GTK alone needs and the binding of their
// symbols, and a run that opens no dialog never loads them. The module takes the program's own
// window, input library and settings from the program itself, so that both see one state.
//
// The operations are those of message_box.h, dialogs.h and template_dialog.h; this table is all
// that the module exports, under the C name tavik_gtk_module.

enum class BoxIcon;
class DialogWindow;
struct DialogMessage;
struct DialogTemplate;
class FilePreviewer;

// Raised whenever the table changes, so that a module left over from another build is refused
// rather than called wrongly.
inline constexpr std::uint32_t gtkModuleVersion = 4;

struct GtkModule {
    std::uint32_t version;
    void (*messageBox)(bool ownedByMainWindow, const char* text, const char* caption, BoxIcon icon);
    void (*setAfterDialog)(void (*after)());
    bool (*openFileDialog)(char* path, std::size_t capacity, const char* startFolder,
                           const FilePreviewer* previewer);
    bool (*chooseColor)(std::uint32_t* rgb, std::uint32_t custom[16]);
    void (*configureKeys)();
    int (*runTemplateDialog)(const DialogTemplate& layout,
                             bool (*procedure)(DialogWindow& dialog, DialogMessage& message,
                                               void* context),
                             void* context);
};

// Loads the module on the first call, from beside the program (TAVIK_GTK_MODULE, relative to
// the folder of /proc/self/exe, as it is installed and as it is built). Null when it cannot be
// loaded; gtkModuleError then says why, and every later call answers null at once.
const GtkModule* gtkModule();
const char* gtkModuleError();
