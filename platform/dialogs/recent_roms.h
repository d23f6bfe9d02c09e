#pragma once

typedef struct _GtkWidget GtkWidget;

// Offers the folders of the last five roms that Tavik added to the desktop's recently used files
// (addRecentRom) and that are still there as shortcuts of the open-file `chooser`, newest first,
// each folder once; the chooser's own "Recent" place lists the roms themselves.
void addRecentRomFolders(GtkWidget* chooser);
