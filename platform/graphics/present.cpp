#include "platform/graphics/device.h"
#include "platform/graphics/scaling.h"

#include <chrono>

namespace {

// A thread other than the presenting one waits this long at most for its frame to be shown,
// about one refresh, so that it draws no faster than the screen shows.
constexpr std::chrono::milliseconds handoffWait{20};

bool windowCanShow(const GraphicsDevice* device) {
    return !device->windowHidden.load() && !device->windowMinimized.load();
}

bool isPresentingThread(const GraphicsDevice* device) {
    return std::this_thread::get_id() == device->presentingThread;
}

// The device counts as lost from the first presentation that cannot reach the screen until a
// reset succeeds, as a full-screen device is lost when its window is minimised.
bool checkLost(GraphicsDevice* device) {
    if (!device->lost.load() && (!windowCanShow(device) || device->renderDeviceReset.load())) {
        device->lost.store(true);
    }
    return device->lost.load();
}

// The frame stays where it was drawn: the presenting thread sends it to the window from there
// at its next pump, unless a newer drawing took its place meanwhile.
void handOver(GraphicsDevice* device) {
    std::unique_lock lock(device->handoffMutex);
    std::uint64_t sequence = ++device->handedSequence;
    endFrame(device);
    device->handoffShown.wait_for(lock, handoffWait,
                                  [&] { return device->shownSequence >= sequence; });
}

// Sends the window's textures what the frame changed and keeps its steps for the repaints;
// presenting thread only, with the frame held.
bool sendFrame(GraphicsDevice* device) {
    if (device->presenter == nullptr) {
        return false;
    }
    FrameContent& frame = device->frame;
    bool sent = true;
    if (frame.pictureVersion != device->sentPictureVersion && frame.pictureColumns > 0) {
        const SDL_Rect area{0, 0, frame.pictureColumns, frame.pictureRows};
        sent =
            SDL_UpdateTexture(device->pictureTexture, &area, frame.picture.data(),
                              frame.pictureColumns * static_cast<int>(sizeof(std::uint32_t))) == 0;
        device->sentPictureVersion = frame.pictureVersion;
    }
    const SDL_Rect& text = frame.textBounds;
    if (frame.textVersion != device->sentTextVersion && text.w > 0 && text.h > 0) {
        const std::uint32_t* first =
            frame.textPixels + static_cast<std::size_t>(text.y) * backBufferWidth + text.x;
        sent = sent &&
               SDL_UpdateTexture(device->textTexture, &text, first,
                                 backBufferWidth * static_cast<int>(sizeof(std::uint32_t))) == 0;
        device->sentTextVersion = frame.textVersion;
    }
    if (!sent) {
        // Sent again in whole by the next frame.
        device->sentPictureVersion = 0;
        device->sentTextVersion = 0;
    }
    device->shownSteps = frame.steps;
    device->shownPictureArea = {0, 0, frame.pictureColumns, frame.pictureRows};
    device->shownTextBounds = text;
    frame.drawnSincePresent = false;
    device->screenFilled = sent;
    return sent;
}

// Draws the last frame sent over the whole window, letterboxed (black where nothing was
// presented yet), at a whole-number scale when that is asked for; waits for the refresh when
// the renderer has vsync.
void drawScreen(GraphicsDevice* device) {
    const bool wholeNumber = graphicsWholeNumberScaling();
    if (device->wholeNumberScaling != wholeNumber) {
        SDL_RenderSetIntegerScale(device->presenter, wholeNumber ? SDL_TRUE : SDL_FALSE);
        device->wholeNumberScaling = wholeNumber;
    }
    SDL_SetRenderDrawColor(device->presenter, 0, 0, 0, 255);
    SDL_RenderClear(device->presenter);
    if (device->screenFilled) {
        for (const FrameStep& step : device->shownSteps) {
            if (step.picture) {
                SDL_RenderCopy(device->presenter, device->pictureTexture, &device->shownPictureArea,
                               &step.rect);
            } else {
                SDL_SetRenderDrawColor(device->presenter, static_cast<Uint8>(step.colour >> 16),
                                       static_cast<Uint8>(step.colour >> 8),
                                       static_cast<Uint8>(step.colour),
                                       static_cast<Uint8>(step.colour >> 24));
                SDL_RenderFillRect(device->presenter, &step.rect);
            }
        }
        const SDL_Rect& text = device->shownTextBounds;
        if (text.w > 0 && text.h > 0) {
            SDL_RenderCopy(device->presenter, device->textTexture, &text, &text);
        }
    }
    SDL_RenderPresent(device->presenter);
}

void presentScreen(GraphicsDevice* device) {
    device->repaintPending.store(false);
    drawScreen(device);
    device->framesShown.fetch_add(1);
}

// The window system keeps nothing of a window that was covered or shown anew: it is drawn
// again from the last frame presented, since a dark display or a waiting dialog may present
// nothing for a long time.
void repaintIfAsked(GraphicsDevice* device) {
    if (device->repaintPending.exchange(false) && device->presenter != nullptr &&
        !checkLost(device)) {
        drawScreen(device);
    }
}

} // namespace

GraphicsResult graphicsPresent(GraphicsDevice* device) {
    if (device == nullptr) {
        return GraphicsResult::Ok;
    }
    beginFrame(device);
    device->framesPresented.fetch_add(1);
    // The frame is whole: whoever sends it to the window may, until the next drawing.
    device->frame.drawnSincePresent = false;
    if (checkLost(device)) {
        endFrame(device);
        return GraphicsResult::DeviceLost;
    }
    if (!isPresentingThread(device)) {
        handOver(device);
        return GraphicsResult::Ok;
    }
    bool uploaded = sendFrame(device);
    // The frame is in the textures: the other thread may draw its next frame while this one
    // waits for the screen's refresh.
    endFrame(device);
    if (uploaded) {
        presentScreen(device);
    }
    return GraphicsResult::Ok;
}

GraphicsResult graphicsReset(GraphicsDevice* device) {
    if (device == nullptr) {
        return GraphicsResult::Ok;
    }
    if (!windowCanShow(device)) {
        return GraphicsResult::DeviceLost;
    }
    if (!isPresentingThread(device)) {
        device->rebuildPending.store(true);
    } else if (!buildPresentation(device)) {
        return GraphicsResult::DeviceLost;
    }
    device->renderDeviceReset.store(false);
    device->lost.store(false);
    // Whatever the window showed before the reset is gone.
    device->framesPresented.fetch_add(1);
    return GraphicsResult::Ok;
}

void graphicsShowHandedFrame(GraphicsDevice* device) {
    if (device == nullptr || !isPresentingThread(device)) {
        return;
    }
    if (device->rebuildPending.exchange(false) && !buildPresentation(device)) {
        device->lost.store(true);
    }
    bool nothingHanded = false;
    {
        std::lock_guard lock(device->handoffMutex);
        nothingHanded = device->shownSequence == device->handedSequence;
    }
    if (nothingHanded) {
        repaintIfAsked(device);
        return;
    }
    // The handed frame is still the device's unless a drawing has begun since; a frame the
    // other thread is drawing now is waited for, and shown in its place if it is handed over.
    const bool ownFrame = device->frameOwner.load() == std::this_thread::get_id();
    beginFrame(device);
    const bool intact = !device->frame.drawnSincePresent;
    const bool uploaded = intact && !checkLost(device) && sendFrame(device);
    if (!intact) {
        // What its drawer believes on screen is not: it draws again.
        device->framesPresented.fetch_add(1);
    }
    {
        std::lock_guard lock(device->handoffMutex);
        device->shownSequence = device->handedSequence;
    }
    if (!ownFrame) {
        endFrame(device);
    }
    device->handoffShown.notify_all();
    if (uploaded) {
        presentScreen(device);
    } else {
        repaintIfAsked(device);
    }
}

std::uint64_t graphicsFramesShown(GraphicsDevice* device) {
    return device == nullptr ? 0 : device->framesShown.load();
}
