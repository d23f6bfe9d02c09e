#pragma once

#include "platform/graphics/graphics.h"

#include <chrono>
#include <cstdint>

// Whether the window still shows a caller's own frame, so that a caller with nothing new to
// show (the menu, a critical message) draws it again only when it must, and otherwise rests.
//
// It must when it never drew, when its frame was lost, when anything else was presented since
// (the window's repaint, another thread's frame) or the device was reset, and for a short
// while after either: a window that was just shown, resized or exposed may still be changing
// on the X server's side, and the first frames presented then can be lost without a word.
class FrameKeeper {
  public:
    // Whether to draw now; from the first call that finds the screen changed, true at every
    // call until the settling time has passed.
    bool needsDrawing(GraphicsDevice* device);

    // With the caller's frame open (after its clear, before its present).
    void framePresenting(GraphicsDevice* device);
    // After the present; `lost` when it reported the device lost.
    void framePresented(GraphicsDevice* device, bool lost);

    // The next needsDrawing is true, as if the caller never drew.
    void forget() { drawn = false; }

    static constexpr std::chrono::milliseconds settlingTime{300};

  private:
    bool drawn = false;
    std::uint64_t ownFrame = 0;
    std::chrono::steady_clock::time_point settledAt{};
};
