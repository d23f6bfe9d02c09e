#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/template_dialog.h"
#include "platform/gtk/gtk_module.h"
#include "platform/message_box/message_box.h"

// What libtavik-gtk.so offers the program: the desktop's boxes and dialogs, over GTK.
extern "C" const GtkModule tavik_gtk_module{
    gtkModuleVersion, messageBox,    setAfterDialog,    openFileDialog,
    chooseColor,      configureKeys, runTemplateDialog,
};
