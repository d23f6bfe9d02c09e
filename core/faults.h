#pragma once

#include "core/machine.h"

#include <cstdint>

// The fault reports of calls and returns. Each shows a critical message (MessageKind::critical),
// which halts the machine; each returns true when it reported a fault.

// The address guard of 2NNN: a target below 0x200 or past `romEnd` is reported. The call itself
// goes ahead whatever is reported.
bool checkJumpTarget(Machine& m, std::uint32_t target);

// A 2NNN that finds all 16 stack entries in use: reported with the call's target.
void reportFullStack(Machine& m, std::uint32_t target);

// The check of 00EE: a return with an empty stack is reported; it then has no entry to take.
bool checkReturnStack(Machine& m);
