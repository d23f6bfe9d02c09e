#include "platform/graphics/device.h"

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
    if (device->screen != nullptr) {
        SDL_DestroyTexture(device->screen);
        device->screen = nullptr;
    }
    if (device->presenter != nullptr) {
        SDL_DestroyRenderer(device->presenter);
        device->presenter = nullptr;
    }
}

} // namespace

// The window's renderer shows the back buffer through a streaming texture, scaled to the
// window with its 4:3 shape kept (black bars where the window is wider or taller).
bool buildPresentation(GraphicsDevice* device) {
    destroyPresentation(device);
    device->presenter = SDL_CreateRenderer(device->window, -1, rendererFlags(device->attempt));
    if (device->presenter == nullptr) {
        return false;
    }
    SDL_RenderSetLogicalSize(device->presenter, backBufferWidth, backBufferHeight);
    device->wholeNumberScaling = false; // a new renderer's own
    device->screenFilled = false;
    device->screen =
        SDL_CreateTexture(device->presenter, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          backBufferWidth, backBufferHeight);
    if (device->screen == nullptr) {
        destroyPresentation(device);
        return false;
    }
    // Nearest-neighbour scaling keeps every cell a solid square of its own colour at any screen
    // size; filtering would blend the colours of neighbouring cells along their edges.
    SDL_SetTextureScaleMode(device->screen, SDL_ScaleModeNearest);
    return true;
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
    device->backBuffer = SDL_CreateRGBSurfaceWithFormat(0, backBufferWidth, backBufferHeight, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    device->handedFrame = SDL_CreateRGBSurfaceWithFormat(0, backBufferWidth, backBufferHeight, 32,
                                                         SDL_PIXELFORMAT_ARGB8888);
    if (device->backBuffer == nullptr || device->handedFrame == nullptr ||
        !buildPresentation(device)) {
        graphicsRelease(device);
        return nullptr;
    }
    SDL_FillRect(device->backBuffer, nullptr, 0x00000000);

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
    SDL_FreeSurface(device->backBuffer);
    SDL_FreeSurface(device->handedFrame);
    delete device;
}
