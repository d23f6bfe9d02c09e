#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// Stand-ins for the input library's action poll and the message box, which the program takes
// from the input and dialog layers.

struct InputDouble {
    // What every poll returns; -1 while no action has gone down.
    std::atomic<int> action{-1};
    std::atomic<int> polls{0};
    // How long each poll takes, as a slow input device would.
    std::atomic<int> pollMilliseconds{0};
    // Held by a test to stop every poll once it has been counted: a poller whose count went
    // up while the test holds it is standing still there.
    std::mutex gate;
};
extern InputDouble input;

struct MessageBoxCall {
    bool ownedByMainWindow;
    std::string text;
    std::string caption;
};

struct MessageBoxDouble {
    std::mutex mutex;
    std::vector<MessageBoxCall> calls;
};
extern MessageBoxDouble boxes;
