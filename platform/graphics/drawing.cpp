/*
 * Draws into the back buffer in system memory and decides which thread may do so. Each drawing
 * call goes through beginFrame, so the first one in a frame takes frameMutex and later ones on
 * that thread pass straight through. The mutex stays held between calls until endFrame, so a
 * thread that draws must finish its frame or others block.
 */
#include "platform/graphics/device.h"

#include <algorithm>
#include <cstring>

void beginFrame(GraphicsDevice* device) {
    // Needs no lock: only the calling thread ever stores its own id here, so a match cannot be
    // stale.
    if (device->frameOwner.load() == std::this_thread::get_id()) {
        return;
    }
    device->frameMutex.lock();
    device->frameOwner.store(std::this_thread::get_id());
}

void endFrame(GraphicsDevice* device) {
    if (device->frameOwner.load() != std::this_thread::get_id()) {
        return;
    }
    // Cleared before unlocking; afterwards it could erase the id just stored by the next owner.
    device->frameOwner.store(std::thread::id{});
    device->frameMutex.unlock();
}

void graphicsClear(GraphicsDevice* device) {
    if (device == nullptr) {
        return;
    }
    beginFrame(device);
    // Black with no alpha is all zero bytes: one memset over the whole surface, which the C
    // library does in about half the time of SDL_FillRect.
    SDL_Surface* buffer = device->backBuffer;
    std::memset(buffer->pixels, 0, static_cast<std::size_t>(buffer->pitch) * buffer->h);
}

void graphicsBeginScene(GraphicsDevice* device) {
    if (device != nullptr) {
        beginFrame(device);
    }
}

void graphicsEndScene(GraphicsDevice* device) {
    if (device != nullptr) {
        // Closes nothing: the frame stays open, or is opened here, until endFrame runs.
        beginFrame(device);
    }
}

void graphicsFillRects(GraphicsDevice* device, const GraphicsRect* rects, int count,
                       std::uint32_t colour) {
    if (device == nullptr || rects == nullptr || count <= 0) {
        return;
    }
    beginFrame(device);
    SDL_Surface* buffer = device->backBuffer;
    const SDL_Rect bounds{0, 0, buffer->w, buffer->h};
    auto* pixels = static_cast<std::uint8_t*>(buffer->pixels);
    for (int i = 0; i < count; ++i) {
        const SDL_Rect wanted{rects[i].x, rects[i].y, rects[i].width, rects[i].height};
        SDL_Rect cut;
        // Empty rectangles are skipped too, so cut.w and cut.h are at least 1 below. With x = -10
        // and width = 30, the cut starts at 0 and is 20 wide.
        if (SDL_IntersectRect(&wanted, &bounds, &cut) == SDL_FALSE) {
            continue;
        }
        // The first pixel row is filled; the rows below are copies of it.
        std::uint8_t* first = pixels + cut.y * buffer->pitch + cut.x * sizeof(std::uint32_t);
        std::fill_n(reinterpret_cast<std::uint32_t*>(first), cut.w, colour);
        const std::size_t rowBytes = static_cast<std::size_t>(cut.w) * sizeof(std::uint32_t);
        for (int row = 1; row < cut.h; ++row) {
            std::memcpy(first + row * buffer->pitch, first, rowBytes);
        }
    }
}

void graphicsDrawImage(GraphicsDevice* device, SDL_Surface* image, int x, int y) {
    if (device == nullptr || image == nullptr) {
        return;
    }
    beginFrame(device);
    SDL_Rect place{x, y, image->w, image->h};
    SDL_BlitSurface(image, nullptr, device->backBuffer, &place);
}

void graphicsReadBackBuffer(GraphicsDevice* device, std::uint32_t* pixels) {
    if (device == nullptr || pixels == nullptr) {
        return;
    }
    // A frame the caller already had open must survive the read; only one opened here is closed
    // again.
    bool ownFrame = device->frameOwner.load() == std::this_thread::get_id();
    if (!ownFrame) {
        beginFrame(device);
    }
    const SDL_Surface* buffer = device->backBuffer;
    for (int row = 0; row < backBufferHeight; ++row) {
        const auto* line = static_cast<const std::uint8_t*>(buffer->pixels) + row * buffer->pitch;
        // Copied by row because pitch may exceed the 4096 bytes of pixels, while the destination
        // is packed.
        SDL_memcpy(pixels + row * backBufferWidth, line, backBufferWidth * sizeof(std::uint32_t));
    }
    if (!ownFrame) {
        endFrame(device);
    }
}
