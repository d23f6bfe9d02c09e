#pragma once

#include "presentation/frame_keeper.h"
#include "shell/menu/press_queue.h"

#include <atomic>
#include <chrono>
#include <functional>

// How the menu holds still for a feedback text and for the farewell before it quits. Empty, the
// calling thread sleeps for the pause; a program that must not wait (the tests) sets its own.
using MenuPause = std::function<void(std::chrono::milliseconds pause)>;

// What the menu keeps from one pass to the next, which the program holds.
struct MenuState {
    // The presses its event watch took, and whether the watch takes them: true while the menu
    // is what reads the input, not while a rom runs or an entry (a dialog, a feedback pause) has
    // the user.
    PressQueue presses;
    std::atomic<bool> listening{false};
    // The menu is drawn when the screen does not show it (FrameKeeper) and when the highlight
    // moved; otherwise the menu pass rests.
    FrameKeeper frame;
    int drawnSelection = -1;
    MenuPause pause;
    // The file-name buffer of the open-file dialog.
    char openFileName[260] = {};
};
