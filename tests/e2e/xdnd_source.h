#pragma once

#include <chrono>
#include <string>

// The side of a drag-and-drop that a file manager plays, for dropping a file on a window of
// the test's X server: the XDND protocol's enter, position and drop, the dropped data handed
// over through the XdndSelection as text/uri-list, and the target's finished at the end.

// Drops `uri` ("file:///..." ) on the middle of window `target` of X display `display`. False
// when the target takes no drops or leaves a step unanswered for `limit`.
bool dropUri(const std::string& display, unsigned long target, const std::string& uri,
             std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
