#pragma once

#include <cstdio>

// The files a run writes at its end (--screen, --save-state, --audio): opened before the run,
// so that one that cannot be written is refused at once rather than after millions of steps,
// and never hides the outcome of the run.

// Opens `path` for writing without blocking, whatever it names; null with errno set when it
// cannot be opened.
std::FILE* openOutputFile(const char* path);

// Closes `file`, written to; false when a write or the close failed, with errno the first
// failure's.
bool closeWrittenFile(std::FILE* file);
