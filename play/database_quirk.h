#pragma once

#include "core/profile.h"

#include <string_view>

// The rom database names quirks by ids of its own. The generator refuses a rom whose quirks this
// does not know and the running program applies them with it, so the two cannot disagree on
// which ids there are.

// Sets the quirk the database calls `id` to `value`; false, with `quirks` unchanged, where the
// id names no quirk of this machine.
inline bool setDatabaseQuirk(Quirks& quirks, std::string_view id, bool value) {
    if (id == "shift") {
        quirks.shift = value;
    } else if (id == "memoryIncrementByX") {
        quirks.memoryIncrementByX = value;
    } else if (id == "memoryLeaveIUnchanged") {
        quirks.memoryLeaveIUnchanged = value;
    } else if (id == "wrap") {
        quirks.spriteEdges = value ? SpriteEdges::wrap : SpriteEdges::clip;
    } else if (id == "jump") {
        quirks.jump = value;
    } else if (id == "vblank") {
        quirks.vblank = value;
    } else if (id == "logic") {
        quirks.logic = value;
    } else {
        return false;
    }
    return true;
}
