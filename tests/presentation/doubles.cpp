/*
 * Test doubles for input and message boxes: each poll is counted, held while the gate is closed,
 * delayed, and only then answered from `action`.
 */
#include "tests/presentation/doubles.h"

#include "input/key_state.h"
#include "platform/message_box/message_box_none.h"

#include <chrono>
#include <thread>

InputDouble input;
MessageBoxDouble boxes;

void InputDouble::closeGate() {
    std::lock_guard lock(gateMutex);
    gateClosed = true;
}

void InputDouble::openGate() {
    {
        std::lock_guard lock(gateMutex);
        gateClosed = false;
    }
    gateOpened.notify_all();
}

bool pollAnyPress() {
    input.polls.fetch_add(1);
    {
        std::unique_lock lock(input.gateMutex);
        if (input.gateClosed) {
            input.stopped.fetch_add(1);
            input.gateOpened.wait(lock, [] { return !input.gateClosed; });
        }
    }
    // The sleep comes after the lock is released, so a slow poll never blocks a test at the gate.
    std::this_thread::sleep_for(std::chrono::milliseconds(input.pollMilliseconds.load()));
    return input.action.load() != actionNone;
}

namespace {

// The none message box hands every box to the record of the calls.
const bool boxesRecorded = [] {
    // Runs during static initialization; `boxes` is defined above in this file, so it is already
    // constructed.
    setMessageBoxHandler(
        [](bool ownedByMainWindow, const char* text, const char* caption, BoxIcon) {
            std::lock_guard lock(boxes.mutex);
            boxes.calls.push_back({ownedByMainWindow, text, caption});
        });
    return true;
}();

} // namespace
