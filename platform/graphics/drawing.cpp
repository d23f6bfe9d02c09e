#include "platform/graphics/device.h"

#include <algorithm>

void beginFrame(GraphicsDevice* device) {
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
    device->frameOwner.store(std::thread::id{});
    device->frameMutex.unlock();
}

void graphicsClear(GraphicsDevice* device) {
    if (device == nullptr) {
        return;
    }
    beginFrame(device);
    SDL_FillRect(device->backBuffer, nullptr, 0x00000000);
}

void graphicsBeginScene(GraphicsDevice* device) {
    if (device != nullptr) {
        beginFrame(device);
    }
}

void graphicsEndScene(GraphicsDevice* device) {
    if (device != nullptr) {
        beginFrame(device);
        SDL_RenderFlush(device->drawer);
    }
}

void graphicsDrawTriangles(GraphicsDevice* device, const CellVertex* vertices, int vertexCount) {
    if (device == nullptr || vertices == nullptr || vertexCount < 3) {
        return;
    }
    beginFrame(device);
    for (int start = 0; start + 3 <= vertexCount; start += geometryCapacity) {
        int count = std::min(geometryCapacity, vertexCount - start) / 3 * 3;
        for (int i = 0; i < count; ++i) {
            const CellVertex& from = vertices[start + i];
            SDL_Vertex& to = device->geometry[i];
            to.position = {from.x, from.y};
            to.color = {static_cast<Uint8>(from.diffuse >> 16),
                        static_cast<Uint8>(from.diffuse >> 8), static_cast<Uint8>(from.diffuse),
                        static_cast<Uint8>(from.diffuse >> 24)};
        }
        SDL_RenderGeometry(device->drawer, nullptr, device->geometry, count, nullptr, 0);
        SDL_RenderFlush(device->drawer);
    }
}

void graphicsDrawImage(GraphicsDevice* device, SDL_Surface* image, int x, int y) {
    if (device == nullptr || image == nullptr) {
        return;
    }
    beginFrame(device);
    SDL_RenderFlush(device->drawer);
    SDL_Rect place{x, y, image->w, image->h};
    SDL_BlitSurface(image, nullptr, device->backBuffer, &place);
}

void graphicsReadBackBuffer(GraphicsDevice* device, std::uint32_t* pixels) {
    if (device == nullptr || pixels == nullptr) {
        return;
    }
    bool ownFrame = device->frameOwner.load() == std::this_thread::get_id();
    if (!ownFrame) {
        beginFrame(device);
    }
    SDL_RenderFlush(device->drawer);
    const SDL_Surface* buffer = device->backBuffer;
    for (int row = 0; row < backBufferHeight; ++row) {
        const auto* line = static_cast<const std::uint8_t*>(buffer->pixels) + row * buffer->pitch;
        SDL_memcpy(pixels + row * backBufferWidth, line, backBufferWidth * sizeof(std::uint32_t));
    }
    if (!ownFrame) {
        endFrame(device);
    }
}
