#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// A stand-in for the input layer's action poll, and the record of the boxes that the none
// message box was asked to show.

struct InputDouble {
    // What every poll returns; -1 while no action has gone down.
    std::atomic<int> action{-1};
    std::atomic<int> polls{0};
    // How long each poll takes, as a slow input device would.
    std::atomic<int> pollMilliseconds{0};
    // Closed by a test to stop every poll once it has been counted. `stopped` counts the polls
    // that found the gate closed: one counted after the test closed it is standing still there.
    // (A count of all polls cannot say so: a poll counted just before the gate closed may not
    // have reached it yet.)
    std::mutex gateMutex;
    std::condition_variable gateOpened;
    bool gateClosed = false;
    std::atomic<int> stopped{0};

    void closeGate();
    void openGate();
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
