#pragma once

// The display device's record, shared by the files of this layer only.

#include "platform/graphics/graphics.h"

#include <SDL.h>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

struct GraphicsDevice {
    SDL_Window* window = nullptr;
    PresentAttempt attempt = PresentAttempt::Software;
    std::thread::id presentingThread;

    // The back buffer, drawn into directly.
    SDL_Surface* backBuffer = nullptr;

    // The window's side, touched by the presenting thread only. Once screenFilled, the texture
    // holds the last frame presented, from which the window is repainted when exposed.
    SDL_Renderer* presenter = nullptr;
    SDL_Texture* screen = nullptr;
    bool screenFilled = false;
    bool wholeNumberScaling = false; // what the renderer was last told

    // The frame in progress belongs to frameOwner, which holds frameMutex until it presents.
    std::mutex frameMutex;
    std::atomic<std::thread::id> frameOwner{};
    // Frames presented, counted while their presenter holds frameMutex, and resets.
    std::atomic<std::uint64_t> framesPresented{0};

    // A frame presented by another thread waits in handedFrame until the presenting thread
    // shows it; handedSequence counts frames handed over, shownSequence those shown.
    std::mutex handoffMutex;
    std::condition_variable handoffShown;
    SDL_Surface* handedFrame = nullptr;
    std::uint64_t handedSequence = 0;
    std::uint64_t shownSequence = 0;

    // Kept up to date by an SDL event watch on the thread that pumps the window's events.
    std::atomic<bool> windowHidden{false};
    std::atomic<bool> windowMinimized{false};
    std::atomic<bool> renderDeviceReset{false};
    // Raised when the window system asks for the window's content again (shown, exposed,
    // resized, restored); the next pump repaints it.
    std::atomic<bool> repaintPending{false};

    std::atomic<bool> lost{false};
    std::atomic<bool> rebuildPending{false};
    std::atomic<std::uint64_t> framesShown{0};
};

// Takes the device for the calling thread's frame, unless it already has it.
void beginFrame(GraphicsDevice* device);
// Gives the device back at the end of the calling thread's frame.
void endFrame(GraphicsDevice* device);
// (Re)creates the window's renderer and texture; presenting thread only.
bool buildPresentation(GraphicsDevice* device);
