#include "presentation/frame_keeper.h"

bool FrameKeeper::needsDrawing(GraphicsDevice* device) {
    const auto now = std::chrono::steady_clock::now();
    if (!drawn || graphicsFramesPresented(device) != ownFrame) {
        settledAt = now + settlingTime;
        return true;
    }
    return now < settledAt;
}

void FrameKeeper::framePresenting(GraphicsDevice* device) {
    ownFrame = graphicsFramesPresented(device) + 1;
}

void FrameKeeper::framePresented(GraphicsDevice* device, bool lost) {
    // A lost frame, or one that a reset or another frame followed at once, is not on screen.
    drawn = !lost && graphicsFramesPresented(device) == ownFrame;
}
