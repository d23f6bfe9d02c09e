#pragma once

struct Program;

// With "After a fault: return to the menu" set, the key that answers a critical message ends
// the message alone: the faulted rom is closed, as "Close rom" closes it, and the menu comes
// back.

// Whether the critical message was answered so; then the rom is closed and the loop is at the
// menu.
bool returnToMenuAfterFault(Program& program);
