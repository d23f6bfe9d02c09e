#pragma once

#include "core/host.h"

#include <string>

// The machine's host where Tavik runs inside another front end (the libretro core, the page):
// that front end takes the picture from the display after each frame, so nothing is drawn
// here, and it shows a halt itself, so the last halting text is kept for it. The text is kept
// without the desktop's line about pressing a key to exit: there is no program to leave, and a
// restart starts the rom again. The sound and the keys are each front end's own.
class EmbeddedHost : public Host {
  public:
    void showMessage(const char* text, MessageKind kind) override;
    void showErrorBox(const char* text) override { haltText = text; }
    void renderFrame(const Machine&) override {}
    void updateDisplayGeometry(const Machine&) override {}

    // The last halting or error text; the front end clears it once it has shown it.
    std::string haltText;
};
