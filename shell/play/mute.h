#pragma once

struct Program;

// Mute: the running rom's sound goes off, or comes back, with a short text over the rom's
// picture that says which.
void toggleMute(Program& program);
