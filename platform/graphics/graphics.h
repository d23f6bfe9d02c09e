#pragma once

#include <cstdint>

// The display device: a 1024 x 768 ARGB back buffer, shown in the main window by a presenting
// renderer (accelerated, with vsync, when the machine has one), full screen with the picture
// scaled and letterboxed, or in a 1024 x 768 window. The back buffer is kept as what was drawn
// into it: filled rectangles, one picture of cells at their own size that the window's renderer
// scales up, and text over both, so that a frame sends the window only the few pixels it
// changed rather than the whole picture.
//
// Every call is safe from two threads. A frame is everything one thread draws from its first
// graphicsClear or graphicsBeginScene up to its graphicsPresent: the device belongs to that
// thread for the whole frame, so two threads never mix their frames. Only the thread that
// created the device touches SDL's window and presenting renderer; a frame presented by any
// other thread is handed over and shown when the creating thread next calls
// graphicsShowHandedFrame (the window's pump does).

struct SDL_Window;
struct SDL_Surface;
struct GraphicsDevice;

inline constexpr int backBufferWidth = 1024;
inline constexpr int backBufferHeight = 768;

// A rectangle of back-buffer pixels: [x, x + width) x [y, y + height).
struct GraphicsRect {
    int x;
    int y;
    int width;
    int height;
};

enum class GraphicsResult {
    Ok,
    DeviceLost,    // the picture cannot reach the screen now (window minimised or hidden,
                   // or SDL reset its render device); graphicsReset brings it back
    InvalidDevice, // no hardware renderer on this machine
};

// The ways of presenting, tried in this order by the caller until one gives a device.
enum class PresentAttempt {
    AcceleratedVsync,
    Accelerated,
    AnyRendererVsync,
    Software,
};
inline constexpr PresentAttempt presentAttempts[] = {
    PresentAttempt::AcceleratedVsync, PresentAttempt::Accelerated, PresentAttempt::AnyRendererVsync,
    PresentAttempt::Software};

// Whether there is anything to draw on at all: SDL video running with at least one display.
bool graphicsAvailable();

// InvalidDevice when SDL offers no hardware-accelerated renderer; Ok otherwise.
GraphicsResult graphicsCheckHardware();

// Creates the device on `window` with the given way of presenting; the window keeps the size
// and mode it was made with, and the picture is scaled to it (nearest neighbour) and
// letterboxed. Null on failure. The creating thread becomes the device's presenting thread.
GraphicsDevice* graphicsCreateDevice(SDL_Window* window, PresentAttempt attempt);

// Clears the back buffer to black. Nothing on a null device.
void graphicsClear(GraphicsDevice* device);

void graphicsBeginScene(GraphicsDevice* device);
void graphicsEndScene(GraphicsDevice* device);

// Fills each of the `count` rectangles with `colour` (0xAARRGGBB), which is stored as it is,
// alpha included, not blended with what lies below. What falls outside the back buffer is cut.
void graphicsFillRects(GraphicsDevice* device, const GraphicsRect* rects, int count,
                       std::uint32_t colour);

// Draws a picture of `columns` x `rows` ARGB pixels (row by row, each at most 128 a side)
// scaled into `place` by nearest neighbour: each pixel of the picture becomes a block of the
// back buffer in its colour, stored as it is, as graphicsFillRects stores its colour. One
// picture a frame: another drawn in the same frame takes its place. The display's cells are
// drawn so, one picture pixel a cell.
void graphicsDrawPicture(GraphicsDevice* device, const std::uint32_t* pixels, int columns, int rows,
                         const GraphicsRect& place);

// Blends `image` (ARGB with alpha) onto the back buffer with its top-left corner at (x, y);
// what falls outside is cut. Text lies above the frame's rectangles and picture, whichever
// came first. The font library draws its lines with it.
void graphicsDrawImage(GraphicsDevice* device, SDL_Surface* image, int x, int y);

// Ends the frame and shows it: at once on the presenting thread, at its next pump from any
// other thread (which then waits at most about one refresh for it). DeviceLost, showing
// nothing, from the moment the picture cannot reach the screen until graphicsReset succeeds.
GraphicsResult graphicsPresent(GraphicsDevice* device);

// DeviceLost while the window cannot show; then rebuilds the presentation (at once on the
// presenting thread, at its next pump from any other thread) and gives Ok.
GraphicsResult graphicsReset(GraphicsDevice* device);

// Ends the calling thread's frame, when it has one open, without showing it: what it drew stays
// in the back buffer. The main loop calls it after every pass, so that a frame never stays open
// from one pass to the next (a clear that no present followed would otherwise keep the device
// from the other thread, which then waits for it for ever).
void graphicsEndFrame(GraphicsDevice* device);

// Counts every frame presented by any thread (shown or lost), in the order the frames took the
// device, every successful reset and every time the window was exposed or resized. A thread that
// reads it while its own frame is open knows the number its frame gets: while the count still has
// that number, the window shows that frame, and a caller with nothing new to draw need not draw it
// again.
std::uint64_t graphicsFramesPresented(GraphicsDevice* device);

// On the presenting thread: finishes a reset and shows a frame handed over by another thread;
// with none waiting, repaints a window that was exposed from the last frame presented.
void graphicsShowHandedFrame(GraphicsDevice* device);

// Copies the back buffer, 1024 x 768 ARGB pixels row by row, into `pixels`: black with no alpha
// where nothing was drawn, then the rectangles and the picture in the order drawn, the text
// blended over them, as the window shows it.
void graphicsReadBackBuffer(GraphicsDevice* device, std::uint32_t* pixels);

// How many frames have reached the window since the device was created.
std::uint64_t graphicsFramesShown(GraphicsDevice* device);

// Frees the device; nothing on null. The window keeps its size and mode.
void graphicsRelease(GraphicsDevice* device);
