#pragma once

struct Program;

// Restart rom: the running rom is read again from its file and started from the beginning, as
// "Load rom" would start it. A file that can no longer be read says why in a box, and the
// machine runs on as it was.
void restartRom(Program& program);
