#pragma once

struct Program;

// The keys view: over the running rom, the keypad as it lies on the keyboard and what the rom's
// keys do, until any key, button or click closes it; the rom then goes on, its keys released.
void showKeyView(Program& program);
