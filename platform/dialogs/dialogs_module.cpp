#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/template_dialog.h"
#include "platform/gtk/gtk_module.h"
#include "platform/message_box/message_box.h"

#include <string>

// The desktop's dialogs as the program shows them: GTK's, from the module, loaded when the first
// one opens. Without the module, each dialog says so in a box and answers as if cancelled.

namespace {

AfterDialog afterDialog = nullptr;

const GtkModule* dialogModule(const char* dialog) {
    const GtkModule* gtk = gtkModule();
    if (gtk == nullptr) {
        const std::string text = std::string(dialog) + " cannot open: " + gtkModuleError();
        messageBox(true, text.c_str(), "Tavik", BoxIcon::Error);
        return nullptr;
    }
    // Handed over at every dialog: the program sets it at start-up, before anything is loaded.
    gtk->setAfterDialog(afterDialog);
    return gtk;
}

} // namespace

void setAfterDialog(AfterDialog after) {
    afterDialog = after;
}

bool openFileDialog(char* path, std::size_t capacity, const char* startFolder,
                    const FilePreviewer* previewer) {
    const GtkModule* gtk = dialogModule("The open-file dialog");
    return gtk != nullptr && gtk->openFileDialog(path, capacity, startFolder, previewer);
}

bool chooseColor(std::uint32_t* rgb, std::uint32_t custom[16]) {
    const GtkModule* gtk = dialogModule("The colour chooser");
    return gtk != nullptr && gtk->chooseColor(rgb, custom);
}

void configureKeys() {
    if (const GtkModule* gtk = dialogModule("The key configuration")) {
        gtk->configureKeys();
    }
}

int runTemplateDialog(const DialogTemplate& layout, DialogProcedure procedure, void* context) {
    const GtkModule* gtk = dialogModule((std::string("The ") + layout.caption + " dialog").c_str());
    return gtk != nullptr ? gtk->runTemplateDialog(layout, procedure, context) : -1;
}
