#pragma once

// The runner's own definitions of the core's host functions (core/host.h) keep what the core
// shows instead of drawing it.

// The text of the last message the core showed, with the exit line of a critical message;
// empty when none was shown.
const char* shownMessage();
