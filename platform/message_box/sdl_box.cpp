/*
 * Prints a message to stderr or shows it in SDL's simple box, as two independent steps.
 */
#include "platform/message_box/sdl_box.h"

#include "platform/window/window.h"

#include <SDL.h>
#include <cstdio>

void printBox(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    // Pushes the line out before a modal box can block the caller.
    std::fflush(stderr);
}

void showSdlBox(bool ownedByMainWindow, const char* text, const char* caption, BoxIcon icon) {
    Uint32 flags = icon == BoxIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, caption, text, ownedByMainWindow ? mainWindow : nullptr);
}
