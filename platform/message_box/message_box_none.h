#pragma once

#include "platform/message_box/message_box.h"

#include <functional>

// The message boxes of tavik_message_box_none, for programs that must show no box (the tests):
// no box appears; each call goes to the handler, on the thread that made it, and returns as
// if the box had been dismissed at once.

using MessageBoxHandler = std::function<void(bool ownedByMainWindow, const char* text,
                                             const char* caption, BoxIcon icon)>;

// Replaces the handler; without one a box is dropped. Set it before another thread can show a
// box.
void setMessageBoxHandler(MessageBoxHandler handler);
