#include "platform/dialogs/after_dialog.h"

#include "input/joyvex.h"
#include "platform/gtk/modal.h"

void closeDialogAndDropInput(GtkWidget* dialog) {
    closeModalDialog(dialog);
    BufferedInput typedMeanwhile{};
    JV_GetBufferedData(&typedMeanwhile, 0, 0);
}
