#pragma once

#include <SDL_events.h>
#include <optional>
#include <string>

// Files dropped on the main window (SDL_DROPFILE), kept for the main loop to take in its own
// pass rather than acted on while SDL pumps, since a pump runs inside dialogs as well. Only the
// last drop is kept: a drop of several files loads the last one. Main thread only.

// Takes a drop event off SDL's hands, freeing what SDL allocated for it.
void takeDropEvent(const SDL_DropEvent& event);

// The file dropped since the previous call, if any.
std::optional<std::string> takeDroppedFile();
