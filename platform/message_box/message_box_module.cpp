#include "platform/gtk/gtk_module.h"
#include "platform/message_box/message_box.h"
#include "platform/message_box/sdl_box.h"

#include <string>

// The desktop's boxes as the program shows them: GTK's from the module, loaded at the first box;
// without the module, SDL's, after a word on stderr of why the module is missing.
void messageBox(bool ownedByMainWindow, const char* text, const char* caption, BoxIcon icon) {
    if (const GtkModule* gtk = gtkModule()) {
        gtk->messageBox(ownedByMainWindow, text, caption, icon);
        return;
    }
    static bool told = false;
    if (!told) {
        told = true;
        printBox(
            (std::string("GTK's boxes and dialogs cannot be loaded: ") + gtkModuleError()).c_str(),
            "Tavik");
    }
    printBox(text, caption);
    showSdlBox(ownedByMainWindow, text, caption, icon);
}
