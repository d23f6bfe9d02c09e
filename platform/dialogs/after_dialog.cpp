#include "platform/dialogs/after_dialog.h"

#include "platform/gtk/modal.h"
#include "platform/input_library/joyvex.h"

void closeDialogAndDropInput(GtkWidget* dialog) {
    closeModalDialog(dialog);
    BufferedInput typedMeanwhile{};
    JV_GetBufferedData(&typedMeanwhile, 0, 0);
}
