/*
 * Holds one callback, replaced by each registration and null for none, and runs it after closing a
 * dialog.
 */
#include "platform/dialogs/after_dialog.h"

#include "platform/dialogs/dialogs.h"
#include "platform/gtk/modal.h"

namespace {

AfterDialog afterDialog = nullptr;

} // namespace

void setAfterDialog(AfterDialog after) {
    afterDialog = after;
}

void finishDialog(GtkWidget* dialog) {
    closeModalDialog(dialog);
    if (afterDialog != nullptr) {
        afterDialog();
    }
}
