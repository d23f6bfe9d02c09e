#pragma once

struct Program;

// A rom file dropped on the window, at the menu or while a rom runs, is loaded as "Load rom"
// loads a picked file: started when accepted, its folder remembered for the file chooser;
// refused, it says why and what ran before stays. A file that is plainly no rom (plainlyNoRom:
// a picture, an archive...) is refused before it is read as one. Nothing is loaded under a
// critical message.
void loadDroppedRom(Program& program);
