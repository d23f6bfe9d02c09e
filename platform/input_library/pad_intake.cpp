/*
 * Turns the buttons, sticks and triggers of the open controllers into down and up edges on action
 * slots. An axis event is first reduced to a direction, and a change of direction then takes the
 * same path as a button, through padControlDown and padControlUp to markSlots. While a capture is
 * on, presses skip the slots, and the first one waits for takeCapturedPad. The state is the shared
 * intake, guarded by its lock, which is released around SDL's open and close calls.
 */
#include "platform/input_library/pad_intake.h"

#include "platform/input_library/event_intake.h"
#include "platform/input_library/intake_state.h"
#include "platform/input_library/joyvex.h"

#include <algorithm>
#include <iterator>

namespace {

// A stick or trigger counts as pressed past half its travel and as released again below a
// quarter, so that a stick resting near the threshold does not chatter.
constexpr Sint16 axisPressed = 16384;
constexpr Sint16 axisReleased = 8192;

SlotMask slotsOf(PadControl control) {
    switch (control.kind) {
    case PadControl::Kind::Button:
        return intake.buttonSlots[control.index];
    case PadControl::Kind::AxisNegative:
        return intake.axisSlots[control.index][0];
    case PadControl::Kind::AxisPositive:
        return intake.axisSlots[control.index][1];
    case PadControl::Kind::None:
        break;
    }
    return 0;
}

// During a capture the first press wins: later ones are swallowed until the captured control is
// taken or the capture is set anew.
void padControlDown(PadControl control) {
    if (intake.capturing) {
        if (!intake.captured) {
            intake.captured = true;
            intake.capturedControl = control;
        }
        return;
    }
    markSlots(slotsOf(control), bufferedWentDown);
}

void padControlUp(PadControl control) {
    if (!intake.capturing) {
        markSlots(slotsOf(control), bufferedWentUp);
    }
}

Pad* findPad(SDL_JoystickID id) {
    for (Pad& pad : intake.pads) {
        if (pad.handle != nullptr && pad.id == id) {
            return &pad;
        }
    }
    return nullptr;
}

} // namespace

// Only a change of direction is reported. From rest, 20000 presses the positive half, 10000 lies
// between the thresholds and changes nothing, and 5000 releases it. A jump from 20000 to -20000
// releases the positive half before it presses the negative one.
void onPadAxis(SDL_JoystickID id, int axis, Sint16 value) {
    Pad* pad = findPad(id);
    if (pad == nullptr || axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) {
        return;
    }
    std::int8_t before = pad->axisDirection[axis];
    std::int8_t now = before;
    if (value >= axisPressed) {
        now = 1;
    } else if (value <= -axisPressed) {
        now = -1;
    } else if (value > -axisReleased && value < axisReleased) {
        now = 0;
    }
    if (now == before) {
        return;
    }
    pad->axisDirection[axis] = now;
    auto gameAxis = static_cast<SDL_GameControllerAxis>(axis);
    if (before != 0) {
        padControlUp(padAxis(gameAxis, before > 0));
    }
    if (now != 0) {
        padControlDown(padAxis(gameAxis, now > 0));
    }
}

void onPadButton(SDL_GameControllerButton button, bool down) {
    down ? padControlDown(padButton(button)) : padControlUp(padButton(button));
}

void forgetPadAxes() {
    for (Pad& pad : intake.pads) {
        std::fill(std::begin(pad.axisDirection), std::end(pad.axisDirection), std::int8_t{0});
    }
}

void openPad(int deviceIndex) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    {
        std::lock_guard<std::mutex> guard(intake.lock);
        if (!intake.watching || findPad(id) != nullptr) {
            return;
        }
    }
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (handle == nullptr) {
        return;
    }
    std::unique_lock<std::mutex> guard(intake.lock);
    // The start and the plug-in event may both open one controller: one handle is kept.
    Pad* free = nullptr;
    for (Pad& pad : intake.pads) {
        if (pad.handle == nullptr) {
            free = &pad;
            break;
        }
    }
    // The lock was free while SDL opened the controller, so the checks are repeated. SDL counts
    // the opens of one controller, so closing the extra one below leaves the kept handle usable.
    if (intake.watching && free != nullptr && findPad(id) == nullptr) {
        *free = Pad{};
        free->id = id;
        free->handle = handle;
        return;
    }
    guard.unlock();
    SDL_GameControllerClose(handle);
}

void closePad(SDL_JoystickID id) {
    SDL_GameController* handle = nullptr;
    {
        std::lock_guard<std::mutex> guard(intake.lock);
        if (Pad* pad = findPad(id)) {
            handle = pad->handle;
            *pad = Pad{};
        }
    }
    if (handle != nullptr) {
        SDL_GameControllerClose(handle);
    }
}

// The handles are copied out and the entries emptied in one locked step, so events arriving later
// find no pad whose handle is about to close.
void closeAllPads() {
    Pad pads[maxPads];
    {
        std::lock_guard<std::mutex> guard(intake.lock);
        for (int i = 0; i < maxPads; ++i) {
            pads[i] = intake.pads[i];
            intake.pads[i] = Pad{};
        }
    }
    for (Pad& pad : pads) {
        if (pad.handle != nullptr) {
            SDL_GameControllerClose(pad.handle);
        }
    }
}

void setPadCapture(bool capturing) {
    std::lock_guard<std::mutex> guard(intake.lock);
    intake.capturing = capturing;
    intake.captured = false;
}

// Hands a captured control over once; the capture itself stays on until setPadCapture ends it.
bool takeCapturedPad(PadControl* control) {
    std::lock_guard<std::mutex> guard(intake.lock);
    if (!intake.captured) {
        return false;
    }
    intake.captured = false;
    *control = intake.capturedControl;
    return true;
}
