#pragma once

struct Renderer;

// A line of text kept in the top-left corner, above the rom's display, and drawn into every
// frame of the display: none until one is set.
class CornerText {
  public:
    // Shows `text` (copied; cut to what fits) from the next frame of the display on; null or an
    // empty text takes it away.
    void set(const char* text);

    // Draws the corner text into the scene being drawn, in the renderer's small font; nothing
    // when none is set.
    void draw(const Renderer& renderer) const;

  private:
    char text_[128] = {};
};
