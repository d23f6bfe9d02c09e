// The yardstick of the program's start-up, of the memory its menu takes and of what playing a
// rom costs: a bare SDL window as the program opens its own (full screen, hidden until its
// first frame), with an accelerated renderer that waits for the retrace and a streaming texture
// of the back buffer's size.
//   tavik_bare_window          one frame presented; it says "first frame" on stdout, as the
//                              program does with TAVIK_EXIT_AT_FIRST_FRAME set, waits for its
//                              standard input to end (the timer reads its memory meanwhile),
//                              then ends
//   tavik_bare_window --play   shows frames 60 times a second (the texture drawn over the
//                              window and presented) until it is stopped, as a game that
//                              draws every frame is shown
#include <SDL.h>
#include <cstdio>
#include <cstring>

namespace {

void showFrame(SDL_Renderer* renderer, SDL_Texture* texture) {
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

// Frames at 60 a second for ever. Where the renderer's vsync does not hold the frames to the
// screen's refresh (a virtual X server has none), the loop waits for each frame's time itself.
[[noreturn]] void playFrames(SDL_Renderer* renderer, SDL_Texture* texture) {
    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    Uint64 nextFrame = SDL_GetPerformanceCounter();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        showFrame(renderer, texture);
        nextFrame += ticksPerSecond / 60;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < nextFrame) {
            SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000 / ticksPerSecond));
        } else {
            nextFrame = now;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool play = argc > 1 && std::strcmp(argv[1], "--play") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768,
                         SDL_WINDOW_HIDDEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Renderer* renderer =
        window == nullptr
            ? nullptr
            : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_Texture* texture = renderer == nullptr
                               ? nullptr
                               : SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                   SDL_TEXTUREACCESS_STREAMING, 1024, 768);
    if (texture == nullptr) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_ShowWindow(window);
    showFrame(renderer, texture);
    if (play) {
        playFrames(renderer, texture);
    }
    std::puts("first frame");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
