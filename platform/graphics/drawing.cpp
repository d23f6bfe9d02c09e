/*
 * Records what a frame draws instead of painting pixels at once: fills and the picture become
 * ordered steps, while text is composed straight into a pixel layer whose used part is tracked by
 * textBounds. Each drawing call first takes the device through beginFrame and leaves it held, so a
 * thread must finish with a present or graphicsEndFrame before another can draw. Version counters
 * tell the presenting code which of the picture and the text changed. Reading back replays the
 * steps and the text in software.
 */
#include "platform/graphics/device.h"

#include <algorithm>
#include <cstring>

// The mutex is not recursive, so a thread already in its frame must not lock again. Only a thread
// itself stores its own id, and only while holding the lock, so finding that id here proves
// ownership without locking.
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
    // The owner is cleared while the mutex is still held: cleared after the unlock, it could wipe
    // out the id the next thread had just stored.
    device->frameOwner.store(std::thread::id{});
    device->frameMutex.unlock();
}

namespace {

constexpr SDL_Rect wholeBuffer{0, 0, backBufferWidth, backBufferHeight};

bool isEmpty(const SDL_Rect& rect) {
    return rect.w <= 0 || rect.h <= 0;
}

// The part of `rect` inside the back buffer; empty when none is.
SDL_Rect cutToBuffer(const GraphicsRect& rect) {
    const SDL_Rect wanted{rect.x, rect.y, rect.width, rect.height};
    SDL_Rect cut{0, 0, 0, 0};
    if (SDL_IntersectRect(&wanted, &wholeBuffer, &cut) == SDL_FALSE) {
        return {0, 0, 0, 0};
    }
    return cut;
}

// `y` must lie in 0..767, which callers ensure by cutting first. Rows are packed, so the stride is
// the buffer's width.
std::uint32_t* textRow(FrameContent& frame, int y) {
    return frame.textPixels + static_cast<std::size_t>(y) * backBufferWidth;
}

// `over` laid over `under`, both with straight (not premultiplied) alpha: where `under` is
// transparent, as nearly all of the text layer is, `over` itself.
std::uint32_t composeOver(std::uint32_t over, std::uint32_t under) {
    const std::uint32_t overAlpha = over >> 24;
    const std::uint32_t underAlpha = under >> 24;
    if (overAlpha == 255 || underAlpha == 0) {
        return over;
    }
    if (overAlpha == 0) {
        return under;
    }
    // What `over` lets through of `under`. Half-opaque white (alpha 128) over opaque black gives a
    // share of 255 * 127 / 255 = 127, an alpha of 255 and channels of 255 * 128 / 255 = 128. The
    // alpha cannot be zero here, since `over` has some, so the division below holds.
    const std::uint32_t underShare = underAlpha * (255 - overAlpha) / 255;
    const std::uint32_t alpha = overAlpha + underShare;
    std::uint32_t result = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t top = (over >> shift) & 0xFF;
        const std::uint32_t below = (under >> shift) & 0xFF;
        result |= ((top * overAlpha + below * underShare) / alpha) << shift;
    }
    return result;
}

// Lets graphicsShowHandedFrame, which reads the flag under the same lock, see that a handed frame
// was drawn over before it was shown.
void markDrawn(FrameContent& frame) {
    frame.drawnSincePresent = true;
}

} // namespace

void graphicsClear(GraphicsDevice* device) {
    if (device == nullptr) {
        return;
    }
    beginFrame(device);
    FrameContent& frame = device->frame;
    frame.steps.clear();
    // Only the rows and columns that hold text are cleared: the rest is transparent already.
    const SDL_Rect& text = frame.textBounds;
    if (!isEmpty(text)) {
        for (int y = text.y; y < text.y + text.h; ++y) {
            std::memset(textRow(frame, y) + text.x, 0,
                        static_cast<std::size_t>(text.w) * sizeof(std::uint32_t));
        }
        // `text` refers to these bounds, so they are emptied only after the loop has used them.
        frame.textBounds = {0, 0, 0, 0};
        ++frame.textVersion;
    }
    markDrawn(frame);
}

void graphicsBeginScene(GraphicsDevice* device) {
    if (device != nullptr) {
        beginFrame(device);
    }
}

// Keeps the frame open rather than giving it back: text or further steps may still follow before
// the present.
void graphicsEndScene(GraphicsDevice* device) {
    if (device != nullptr) {
        beginFrame(device);
    }
}

void graphicsFillRects(GraphicsDevice* device, const GraphicsRect* rects, int count,
                       std::uint32_t colour) {
    if (device == nullptr || rects == nullptr || count <= 0) {
        return;
    }
    beginFrame(device);
    FrameContent& frame = device->frame;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect cut = cutToBuffer(rects[i]);
        if (!isEmpty(cut)) {
            frame.steps.push_back({cut, colour, false});
        }
    }
    markDrawn(frame);
}

void graphicsDrawPicture(GraphicsDevice* device, const std::uint32_t* pixels, int columns, int rows,
                         const GraphicsRect& place) {
    if (device == nullptr || pixels == nullptr || columns <= 0 || rows <= 0 ||
        columns > pictureSideLimit || rows > pictureSideLimit || place.width <= 0 ||
        place.height <= 0) {
        return;
    }
    beginFrame(device);
    FrameContent& frame = device->frame;
    // A frame has one picture: an earlier one of the same frame goes with its step.
    std::erase_if(frame.steps, [](const FrameStep& step) { return step.picture; });
    // The size checks above keep this copy within the picture's fixed storage. The rows are packed
    // at `columns` pixels, not at the side limit.
    std::copy_n(pixels, static_cast<std::size_t>(columns) * rows, frame.picture.begin());
    frame.pictureColumns = columns;
    frame.pictureRows = rows;
    ++frame.pictureVersion;
    // The place is stored uncut, because scaling is measured from its full extent. The step goes
    // last, so the picture covers the fills made before it.
    frame.steps.push_back({{place.x, place.y, place.width, place.height}, 0, true});
    markDrawn(frame);
}

void graphicsDrawImage(GraphicsDevice* device, SDL_Surface* image, int x, int y) {
    if (device == nullptr || image == nullptr) {
        return;
    }
    beginFrame(device);
    FrameContent& frame = device->frame;
    SDL_Surface* argb = image->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? image
                            : SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0);
    const SDL_Rect cut = cutToBuffer({x, y, image->w, image->h});
    if (argb != nullptr && !isEmpty(cut)) {
        if (SDL_MUSTLOCK(argb)) {
            SDL_LockSurface(argb);
        }
        for (int row = cut.y; row < cut.y + cut.h; ++row) {
            // The pitch is in bytes, hence the byte pointer. With x = -10 the cut starts at 0, so
            // reading starts at the image's pixel 10.
            const auto* from = reinterpret_cast<const std::uint32_t*>(
                                   static_cast<const std::uint8_t*>(argb->pixels) +
                                   static_cast<std::size_t>(row - y) * argb->pitch) +
                               (cut.x - x);
            std::uint32_t* to = textRow(frame, row) + cut.x;
            for (int column = 0; column < cut.w; ++column) {
                to[column] = composeOver(from[column], to[column]);
            }
        }
        if (SDL_MUSTLOCK(argb)) {
            SDL_UnlockSurface(argb);
        }
        // The bounds grow to enclose old and new text, with any transparent gap between, so that
        // clearing and sending miss nothing.
        SDL_Rect bounds = cut;
        if (!isEmpty(frame.textBounds)) {
            SDL_UnionRect(&frame.textBounds, &cut, &bounds);
        }
        frame.textBounds = bounds;
        ++frame.textVersion;
    }
    if (argb != image) {
        SDL_FreeSurface(argb);
    }
    markDrawn(frame);
}

void graphicsReadBackBuffer(GraphicsDevice* device, std::uint32_t* pixels) {
    if (device == nullptr || pixels == nullptr) {
        return;
    }
    // A caller in the middle of its frame keeps it open afterwards; any other waits for the frame
    // in progress and gives the device back at the end.
    bool ownFrame = device->frameOwner.load() == std::this_thread::get_id();
    if (!ownFrame) {
        beginFrame(device);
    }
    // The frame as the window shows it: black, the steps in their order, the text over them.
    FrameContent& frame = device->frame;
    std::fill_n(pixels, static_cast<std::size_t>(backBufferWidth) * backBufferHeight, 0u);
    for (const FrameStep& step : frame.steps) {
        const SDL_Rect cut = cutToBuffer({step.rect.x, step.rect.y, step.rect.w, step.rect.h});
        for (int y = cut.y; y < cut.y + cut.h; ++y) {
            std::uint32_t* row = pixels + static_cast<std::size_t>(y) * backBufferWidth;
            if (!step.picture) {
                std::fill_n(row + cut.x, cut.w, step.colour);
                continue;
            }
            // Nearest neighbour, as the window's renderer scales the picture.
            const int pictureRow = (y - step.rect.y) * frame.pictureRows / step.rect.h;
            const std::uint32_t* from =
                frame.picture.data() + static_cast<std::size_t>(pictureRow) * frame.pictureColumns;
            for (int x = cut.x; x < cut.x + cut.w; ++x) {
                // Offsets count from the uncut place: with 64 columns over a width of 640, offset
                // 25 reads column 25 * 64 / 640 = 2. An offset is below the width, so the index
                // stays below the column count.
                row[x] = from[(x - step.rect.x) * frame.pictureColumns / step.rect.w];
            }
        }
    }
    if (!isEmpty(frame.textBounds)) {
        SDL_Surface* composed = SDL_CreateRGBSurfaceWithFormatFrom(
            pixels, backBufferWidth, backBufferHeight, 32,
            backBufferWidth * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
        if (composed != nullptr) {
            // SDL writes the clipped rectangle back into the destination, so a copy is passed and
            // the frame's bounds stay as they are.
            SDL_Rect place = frame.textBounds;
            SDL_BlitSurface(frame.textLayer, &frame.textBounds, composed, &place);
            // Frees only the wrapper; the pixels remain the caller's.
            SDL_FreeSurface(composed);
        }
    }
    if (!ownFrame) {
        endFrame(device);
    }
}
