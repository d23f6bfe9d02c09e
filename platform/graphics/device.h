#pragma once

// The display device's record, shared by the files of this layer only.

#include "platform/graphics/graphics.h"

#include <SDL.h>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// One step of a frame below its text, in the order drawn: a rectangle filled with a colour, or
// the frame's picture scaled into a rectangle.
struct FrameStep {
    SDL_Rect rect;
    std::uint32_t colour; // for a fill
    bool picture;
};

// What a frame holds, kept small so that the window is sent only what a frame changed: the
// filled rectangles and the picture of cells at their own size, which the window's renderer
// scales, and the text in a layer of the back buffer's size of which only the part that holds
// text is cleared, kept and sent.
struct FrameContent {
    std::vector<FrameStep> steps;
    // The picture, pictureColumns x pictureRows pixels row by row; pictureVersion counts the
    // pictures drawn, so that one the window has is not sent again.
    std::vector<std::uint32_t> picture;
    int pictureColumns = 0;
    int pictureRows = 0;
    std::uint64_t pictureVersion = 0;
    // Text with its own alpha, transparent where there is none; textBounds holds all of it.
    // Its memory is untouched, and costs nothing, wherever no text was ever drawn.
    std::uint32_t* textPixels = nullptr;
    SDL_Surface* textLayer = nullptr;
    SDL_Rect textBounds{0, 0, 0, 0};
    std::uint64_t textVersion = 0;
    // Something was drawn since the last present: the frame last presented is gone.
    bool drawnSincePresent = false;
};

struct GraphicsDevice {
    SDL_Window* window = nullptr;
    PresentAttempt attempt = PresentAttempt::Software;
    std::thread::id presentingThread;

    // The frame being drawn, or the one last presented until the next drawing; any thread
    // touches it only while it holds frameMutex.
    FrameContent frame;

    // The window's side, touched by the presenting thread only. Once screenFilled, the textures
    // and shownSteps hold the last frame presented, from which the window is repainted when
    // exposed.
    SDL_Renderer* presenter = nullptr;
    SDL_Texture* pictureTexture = nullptr;
    SDL_Texture* textTexture = nullptr;
    std::vector<FrameStep> shownSteps;
    SDL_Rect shownPictureArea{0, 0, 0, 0};
    SDL_Rect shownTextBounds{0, 0, 0, 0};
    std::uint64_t sentPictureVersion = 0;
    std::uint64_t sentTextVersion = 0;
    bool screenFilled = false;
    bool wholeNumberScaling = false; // what the renderer was last told

    // The frame in progress belongs to frameOwner, which holds frameMutex until it presents.
    std::mutex frameMutex;
    std::atomic<std::thread::id> frameOwner{};
    // Frames presented, counted while their presenter holds frameMutex, and resets.
    std::atomic<std::uint64_t> framesPresented{0};

    // A frame presented by another thread stays in `frame` until the presenting thread sends it
    // to the window; handedSequence counts frames handed over, shownSequence those shown.
    std::mutex handoffMutex;
    std::condition_variable handoffShown;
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

// The largest picture, in pixels a side.
inline constexpr int pictureSideLimit = 128;

// Takes the device for the calling thread's frame, unless it already has it.
void beginFrame(GraphicsDevice* device);
// Gives the device back at the end of the calling thread's frame.
void endFrame(GraphicsDevice* device);
// (Re)creates the window's renderer and textures; presenting thread only.
bool buildPresentation(GraphicsDevice* device);
// Makes the frame's memory; false when there is not enough.
bool makeFrameContent(FrameContent& frame);
void freeFrameContent(FrameContent& frame);
