#include "platform/message_box/message_box.h"

#include "platform/window/window.h"

#include <SDL.h>
#include <cstdio>

// The text goes to stderr first: with no display (or no window system at all) SDL cannot show
// the box, and the user must still learn what went wrong.
void messageBox(bool ownedByMainWindow, const char* text, const char* caption, BoxIcon icon) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    Uint32 flags = icon == BoxIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, caption, text, ownedByMainWindow ? mainWindow : nullptr);
}
