#include "tests/presentation/doubles.h"

#include "input/key_state.h"
#include "platform/message_box/message_box.h"

#include <chrono>
#include <thread>

InputDouble input;
MessageBoxDouble boxes;

int pollAction() {
    input.polls.fetch_add(1);
    { std::lock_guard wait(input.gate); }
    std::this_thread::sleep_for(std::chrono::milliseconds(input.pollMilliseconds.load()));
    return input.action.load();
}

bool pollAnyPress() {
    return pollAction() != actionNone;
}

void messageBox(bool ownedByMainWindow, const char* text, const char* caption, BoxIcon) {
    std::lock_guard lock(boxes.mutex);
    boxes.calls.push_back({ownedByMainWindow, text, caption});
}
