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

void handOver(GraphicsDevice* device) {
    std::unique_lock lock(device->handoffMutex);
    SDL_BlitSurface(device->backBuffer, nullptr, device->handedFrame, nullptr);
    std::uint64_t sequence = ++device->handedSequence;
    endFrame(device);
    device->handoffShown.wait_for(lock, handoffWait,
                                  [&] { return device->shownSequence >= sequence; });
}

// Copies `frame` into the window's texture; presenting thread only.
bool uploadFrame(GraphicsDevice* device, const SDL_Surface* frame) {
    if (device->presenter == nullptr || device->screen == nullptr) {
        return false;
    }
    device->screenFilled =
        SDL_UpdateTexture(device->screen, nullptr, frame->pixels, frame->pitch) == 0;
    return device->screenFilled;
}

// Draws the texture over the whole window, letterboxed (black where nothing was presented
// yet), at a whole-number scale when that is asked for; waits for the refresh when the
// renderer has vsync.
void drawScreen(GraphicsDevice* device) {
    const bool wholeNumber = graphicsWholeNumberScaling();
    if (device->wholeNumberScaling != wholeNumber) {
        SDL_RenderSetIntegerScale(device->presenter, wholeNumber ? SDL_TRUE : SDL_FALSE);
        device->wholeNumberScaling = wholeNumber;
    }
    SDL_SetRenderDrawColor(device->presenter, 0, 0, 0, 255);
    SDL_RenderClear(device->presenter);
    if (device->screenFilled) {
        SDL_RenderCopy(device->presenter, device->screen, nullptr, nullptr);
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
    if (checkLost(device)) {
        endFrame(device);
        return GraphicsResult::DeviceLost;
    }
    if (!isPresentingThread(device)) {
        handOver(device);
        return GraphicsResult::Ok;
    }
    bool uploaded = uploadFrame(device, device->backBuffer);
    // The picture is in the texture: the other thread may draw its next frame while this one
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
    std::unique_lock lock(device->handoffMutex);
    if (device->shownSequence == device->handedSequence) {
        lock.unlock();
        repaintIfAsked(device);
        return;
    }
    bool uploaded = !checkLost(device) && uploadFrame(device, device->handedFrame);
    device->shownSequence = device->handedSequence;
    lock.unlock();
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
