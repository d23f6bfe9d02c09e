#pragma once

#include "platform/message_box/message_box.h"

// What every desktop box does, loaded GTK or not: the text goes to stderr first, so that it is
// seen where no box can be shown; SDL's own box stands where GTK cannot.
void printBox(const char* text, const char* caption);
void showSdlBox(bool ownedByMainWindow, const char* text, const char* caption, BoxIcon icon);
