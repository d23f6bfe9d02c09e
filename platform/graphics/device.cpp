#include "platform/graphics/device.h"

#include <cstdlib>

namespace {

// Follows the window's visibility and SDL's render-device resets. SDL calls the watch on the
// thread that queues the event, which for window events is the main thread pumping them.
int watchWindow(void* userdata, SDL_Event* event) {
    auto* device = static_cast<GraphicsDevice*>(userdata);
    if (event->type == SDL_RENDER_DEVICE_RESET) {
        device->renderDeviceReset.store(true);
        return 0;
    }
    if (event->type != SDL_WINDOWEVENT ||
        event->window.windowID != SDL_GetWindowID(device->window)) {
        return 0;
    }
    switch (event->window.event) {
    case SDL_WINDOWEVENT_HIDDEN:
        device->windowHidden.store(true);
        break;
    case SDL_WINDOWEVENT_SHOWN:
        device->windowHidden.store(false);
        device->repaintPending.store(true);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        device->windowMinimized.store(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        device->windowMinimized.store(false);
        device->repaintPending.store(true);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // What the window showed is damaged: the next pump repaints it from the last frame, and
        // whoever presented last draws again.
        device->repaintPending.store(true);
        device->framesPresented.fetch_add(1);
        break;
    default:
        break;
    }
    return 0;
}

Uint32 rendererFlags(PresentAttempt attempt) {
    switch (attempt) {
    case PresentAttempt::AcceleratedVsync:
        return SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    case PresentAttempt::Accelerated:
        return SDL_RENDERER_ACCELERATED;
    case PresentAttempt::AnyRendererVsync:
        return SDL_RENDERER_PRESENTVSYNC;
    case PresentAttempt::Software:
        return SDL_RENDERER_SOFTWARE;
    }
    return SDL_RENDERER_SOFTWARE;
}

void destroyPresentation(GraphicsDevice* device) {
    for (SDL_Texture** texture : {&device->pictureTexture, &device->textTexture}) {
        if (*texture != nullptr) {
            SDL_DestroyTexture(*texture);
            *texture = nullptr;
        }
    }
    if (device->presenter != nullptr) {
        SDL_DestroyRenderer(device->presenter);
        device->presenter = nullptr;
    }
}

} // namespace

// The window's renderer draws each frame from two textures, scaled to the window with the back
// buffer's 4:3 shape kept (black bars where the window is wider or taller): the picture of
// cells at their own size, scaled up to its place, and the text layer over it. Both are sent
// only what changed, so a frame costs the window little more than showing it.
bool buildPresentation(GraphicsDevice* device) {
    destroyPresentation(device);
    device->presenter = SDL_CreateRenderer(device->window, -1, rendererFlags(device->attempt));
    if (device->presenter == nullptr) {
        return false;
    }
    SDL_RenderSetLogicalSize(device->presenter, backBufferWidth, backBufferHeight);
    device->wholeNumberScaling = false; // a new renderer's own
    device->screenFilled = false;
    device->pictureTexture =
        SDL_CreateTexture(device->presenter, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                          pictureSideLimit, pictureSideLimit);
    device->textTexture =
        SDL_CreateTexture(device->presenter, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                          backBufferWidth, backBufferHeight);
    if (device->pictureTexture == nullptr || device->textTexture == nullptr) {
        destroyPresentation(device);
        return false;
    }
    // Nearest-neighbour scaling keeps every cell a solid square of its own colour at any screen
    // size; filtering would blend the colours of neighbouring cells along their edges. The
    // picture is stored as it is, alpha and all, as filled rectangles are; the text is blended.
    SDL_SetTextureScaleMode(device->pictureTexture, SDL_ScaleModeNearest);
    SDL_SetTextureScaleMode(device->textTexture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(device->pictureTexture, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(device->textTexture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(device->presenter, SDL_BLENDMODE_NONE);
    // What the new textures hold is undefined: the next frame sends all of its own.
    device->sentPictureVersion = 0;
    device->sentTextVersion = 0;
    return true;
}

bool makeFrameContent(FrameContent& frame) {
    // A frame of text and a few boxes, or of the display's picture, allocates nothing more.
    constexpr std::size_t usualSteps = 64;
    frame.steps.reserve(usualSteps);
    frame.picture.assign(static_cast<std::size_t>(pictureSideLimit) * pictureSideLimit, 0);
    // calloc leaves the pages to the system until text is drawn on them: the menu's few lines
    // cost their rows alone.
    frame.textPixels = static_cast<std::uint32_t*>(std::calloc(
        static_cast<std::size_t>(backBufferWidth) * backBufferHeight, sizeof(std::uint32_t)));
    if (frame.textPixels == nullptr) {
        return false;
    }
    frame.textLayer = SDL_CreateRGBSurfaceWithFormatFrom(
        frame.textPixels, backBufferWidth, backBufferHeight, 32,
        backBufferWidth * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    if (frame.textLayer == nullptr) {
        return false;
    }
    SDL_SetSurfaceBlendMode(frame.textLayer, SDL_BLENDMODE_BLEND);
    // Versions start above what a new texture was sent (nothing), so the first frame is sent.
    frame.pictureVersion = 1;
    frame.textVersion = 1;
    return true;
}

void freeFrameContent(FrameContent& frame) {
    SDL_FreeSurface(frame.textLayer);
    frame.textLayer = nullptr;
    std::free(frame.textPixels);
    frame.textPixels = nullptr;
}

bool graphicsAvailable() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumVideoDisplays() > 0;
}

GraphicsResult graphicsCheckHardware() {
    int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 &&
            (info.flags & SDL_RENDERER_ACCELERATED) != 0) {
            return GraphicsResult::Ok;
        }
    }
    return GraphicsResult::InvalidDevice;
}

GraphicsDevice* graphicsCreateDevice(SDL_Window* window, PresentAttempt attempt) {
    if (window == nullptr) {
        return nullptr;
    }
    auto* device = new GraphicsDevice;
    device->window = window;
    device->attempt = attempt;
    device->presentingThread = std::this_thread::get_id();
    if (!makeFrameContent(device->frame) || !buildPresentation(device)) {
        graphicsRelease(device);
        return nullptr;
    }
    device->shownSteps.reserve(device->frame.steps.capacity());

    Uint32 flags = SDL_GetWindowFlags(window);
    device->windowHidden.store((flags & SDL_WINDOW_HIDDEN) != 0);
    device->windowMinimized.store((flags & SDL_WINDOW_MINIMIZED) != 0);
    SDL_AddEventWatch(watchWindow, device);
    return device;
}

void graphicsEndFrame(GraphicsDevice* device) {
    if (device != nullptr) {
        endFrame(device);
    }
}

std::uint64_t graphicsFramesPresented(GraphicsDevice* device) {
    return device == nullptr ? 0 : device->framesPresented.load();
}

void graphicsRelease(GraphicsDevice* device) {
    if (device == nullptr) {
        return;
    }
    SDL_DelEventWatch(watchWindow, device);
    destroyPresentation(device);
    freeFrameContent(device->frame);
    delete device;
}
