#pragma once

#include "platform/dialogs/dialogs.h"

typedef struct _GtkWidget GtkWidget;

// Gives the file chooser `chooser` a preview beside its list: for the highlighted file, the text
// and the playing picture that `previewer` makes. Each preview is made on a thread of its own,
// at most one at a time; one still being made when the highlight moves is cancelled, and its
// result never shown. The pane goes with the chooser: destroying it cancels and waits for the
// preview being made. `previewer` outlives the chooser.
void attachFilePreview(GtkWidget* chooser, const FilePreviewer& previewer);

// The names of the pane's text and picture, by which a test finds them.
inline constexpr const char* filePreviewTextName = "tavik-preview-text";
inline constexpr const char* filePreviewPictureName = "tavik-preview-picture";
