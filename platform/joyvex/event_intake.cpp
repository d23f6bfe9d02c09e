/*
 * Gathers key and gamepad presses in an SDL event watch and keeps them as edges per action slot
 * until they are read. startIntake turns the bindings into slot masks and installs watchEvent,
 * which sends each key, button or axis change through those masks to markSlots; takeEdges hands
 * the edges over and clears them. While setPadCapture is on, gamepad presses go to the capture
 * fields instead. The shared state is the one Intake, and its lock is released around opening and
 * closing controllers. stopIntake takes down what startIntake set up.
 */
#include "platform/joyvex/event_intake.h"

#include "input/joyvex.h"

#include <SDL.h>
#include <atomic>
#include <mutex>

namespace {

constexpr int maxPads = 8;
// A stick or trigger counts as pressed past half its travel and as released again below a
// quarter, so that a stick resting near the threshold does not chatter.
constexpr Sint16 axisPressed = 16384;
// At exactly 8192 an axis keeps its direction; it has to come below that to count as released.
constexpr Sint16 axisReleased = 8192;

// A null handle marks a free entry. axisDirection holds -1, 0 or 1 for each axis: the half now
// counted as pressed, or none.
struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* handle = nullptr;
    std::int8_t axisDirection[SDL_CONTROLLER_AXIS_MAX] = {};
};

// Everything below `lock` is guarded by it; `pending` lets a read with nothing new skip it.
struct Intake {
    std::mutex lock;
    std::atomic<bool> pending{false};
    // While this is false, openPad keeps no controller and watchEvent records no input.
    bool watching = false;
    bool ownsControllers = false;
    std::uint8_t edges[slotCount] = {};
    // Bit n of a mask stands for action slot n, so one key can serve several actions. The button
    // and axis masks work the same way.
    std::uint32_t keySlots[SDL_NUM_SCANCODES] = {};
    bool keyHeld[SDL_NUM_SCANCODES] = {};
    std::uint32_t buttonSlots[SDL_CONTROLLER_BUTTON_MAX] = {};
    // The second index is 0 for the negative half and 1 for the positive.
    std::uint32_t axisSlots[SDL_CONTROLLER_AXIS_MAX][2] = {};
    Pad pads[maxPads];
    bool capturing = false;
    bool captured = false;
    PadControl capturedControl;
};
Intake intake;

// The caller holds the lock. Bits are added to those already waiting, so an edge stays until it is
// read or dropped. A mask of 8 marks slot 3 alone.
void markSlots(std::uint32_t mask, std::uint8_t bit) {
    if (mask == 0) {
        return;
    }
    for (int slot = 0; slot < slotCount; ++slot) {
        if ((mask & (1u << slot)) != 0) {
            intake.edges[slot] |= bit;
        }
    }
    // Set after the edges are written; a control bound to nothing returned above and leaves the
    // flag as it was.
    intake.pending.store(true, std::memory_order_release);
}

std::uint32_t slotsOf(PadControl control) {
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

// A capture keeps the first press and swallows the rest, so no gamepad press made for the dialog
// reaches a slot.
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

// The caller holds the lock, and the pointer is good only as long as it does, since closePad may
// empty the entry afterwards.
Pad* findPad(SDL_JoystickID id) {
    for (Pad& pad : intake.pads) {
        if (pad.handle != nullptr && pad.id == id) {
            return &pad;
        }
    }
    return nullptr;
}

void onAxis(SDL_JoystickID id, int axis, Sint16 value) {
    Pad* pad = findPad(id);
    if (pad == nullptr || axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) {
        return;
    }
    std::int8_t before = pad->axisDirection[axis];
    // A value between the two thresholds matches no case below and so keeps the old direction:
    // after 20000, a reading of 10000 still counts as pressed.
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
    // Stored before the capture is considered, so a stick pushed during a capture is not reported
    // as a second press when the capture ends.
    pad->axisDirection[axis] = now;
    auto gameAxis = static_cast<SDL_GameControllerAxis>(axis);
    // A stick thrown from one side straight to the other gives two edges: the old half goes up,
    // then the new one goes down.
    if (before != 0) {
        padControlUp(padAxis(gameAxis, before > 0));
    }
    if (now != 0) {
        padControlDown(padAxis(gameAxis, now > 0));
    }
}

void onKey(const SDL_KeyboardEvent& key, bool down) {
    SDL_Scancode code = key.keysym.scancode;
    // The scancode indexes keyHeld and keySlots below, so it must lie inside both arrays.
    if (code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES) {
        return;
    }
    if (down) {
        // SDL marks its own repeats; a second press without a release is a repeat as well.
        if (key.repeat != 0 || intake.keyHeld[code]) {
            return;
        }
        intake.keyHeld[code] = true;
        markSlots(intake.keySlots[code], bufferedWentDown);
    } else {
        intake.keyHeld[code] = false;
        markSlots(intake.keySlots[code], bufferedWentUp);
    }
}

// Opens a controller unless it is open already; outside the lock, since SDL takes its own.
void openPad(int deviceIndex) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    {
        std::lock_guard<std::mutex> guard(intake.lock);
        // Controllers found at the start may also be announced by an event; one that is already in
        // the table is not opened again.
        if (!intake.watching || findPad(id) != nullptr) {
            return;
        }
    }
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (handle == nullptr) {
        return;
    }
    std::unique_lock<std::mutex> guard(intake.lock);
    for (Pad& pad : intake.pads) {
        // Watching may have stopped while the lock was free. In that case, or with all eight
        // entries taken, the loop ends without storing the handle and it is closed below.
        if (intake.watching && pad.handle == nullptr) {
            pad = Pad{};
            pad.id = id;
            pad.handle = handle;
            return;
        }
    }
    guard.unlock();
    SDL_GameControllerClose(handle);
}

void closePad(SDL_JoystickID id) {
    SDL_GameController* handle = nullptr;
    {
        std::lock_guard<std::mutex> guard(intake.lock);
        // The entry is emptied under the lock and the handle closed after it, so no other thread
        // can find a pad that is being closed.
        if (Pad* pad = findPad(id)) {
            handle = pad->handle;
            *pad = Pad{};
        }
    }
    if (handle != nullptr) {
        SDL_GameControllerClose(handle);
    }
}

// SDL may call this on whichever thread adds the event, hence the lock. SDL ignores the result of
// an event watch, so 0 does not filter anything.
int SDLCALL watchEvent(void*, SDL_Event* event) {
    switch (event->type) {
    case SDL_CONTROLLERDEVICEADDED:
        // Handled before the lock is taken, because openPad and closePad lock the same
        // non-recursive mutex. For an added device "which" is a device index, for a removed one
        // the instance id.
        openPad(event->cdevice.which);
        return 0;
    case SDL_CONTROLLERDEVICEREMOVED:
        closePad(event->cdevice.which);
        return 0;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        break;
    default:
        return 0;
    }
    std::lock_guard<std::mutex> guard(intake.lock);
    if (!intake.watching) {
        return 0;
    }
    switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        onKey(event->key, event->type == SDL_KEYDOWN);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (event->cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
            PadControl button =
                padButton(static_cast<SDL_GameControllerButton>(event->cbutton.button));
            event->type == SDL_CONTROLLERBUTTONDOWN ? padControlDown(button) : padControlUp(button);
        }
        break;
    default:
        onAxis(event->caxis.which, event->caxis.axis, event->caxis.value);
        break;
    }
    return 0;
}

// Builds the masks anew from the bindings; the caller holds the lock. Two actions on one key share
// its entry: slots 0 and 3 give 1 | 8 = 9, and a press marks both. A slot number must be below 32
// to fit the mask.
void compile(const ControlMap& map) {
    std::fill(std::begin(intake.keySlots), std::end(intake.keySlots), 0u);
    std::fill(std::begin(intake.buttonSlots), std::end(intake.buttonSlots), 0u);
    for (auto& halves : intake.axisSlots) {
        halves[0] = halves[1] = 0;
    }
    for (const Binding& binding : map.bindings) {
        std::uint32_t bit = 1u << binding.slot;
        if (binding.key > SDL_SCANCODE_UNKNOWN && binding.key < SDL_NUM_SCANCODES) {
            intake.keySlots[binding.key] |= bit;
        }
        const PadControl& pad = binding.pad;
        if (pad.kind == PadControl::Kind::Button && pad.index < SDL_CONTROLLER_BUTTON_MAX) {
            intake.buttonSlots[pad.index] |= bit;
        } else if (pad.kind != PadControl::Kind::None && pad.index < SDL_CONTROLLER_AXIS_MAX) {
            // The comparison serves as the index: false is 0, the negative half, and true is 1,
            // the positive.
            intake.axisSlots[pad.index][pad.kind == PadControl::Kind::AxisPositive] |= bit;
        }
    }
}

// Held keys and axis directions go along with the edges, so the next press that SDL does not mark
// as a repeat counts as new. The caller holds the lock.
void forgetEdges() {
    std::fill(std::begin(intake.edges), std::end(intake.edges), std::uint8_t{0});
    std::fill(std::begin(intake.keyHeld), std::end(intake.keyHeld), false);
    for (Pad& pad : intake.pads) {
        std::fill(std::begin(pad.axisDirection), std::end(pad.axisDirection), std::int8_t{0});
    }
    intake.pending.store(false, std::memory_order_release);
}

} // namespace

void startIntake(const ControlMap& map) {
    // A failure here leaves just the gamepads out; the watch is still installed, and keys work.
    bool controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    {
        std::lock_guard<std::mutex> guard(intake.lock);
        intake.ownsControllers = controllers;
        // Must be set before the loop below, since openPad turns away controllers while watching
        // is false.
        intake.watching = true;
        intake.capturing = false;
        intake.captured = false;
        compile(map);
        forgetEdges();
    }
    SDL_AddEventWatch(watchEvent, nullptr);
    // Controllers plugged in before the watch began announced themselves to nobody.
    for (int i = 0; controllers && i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            openPad(i);
        }
    }
}

void stopIntake() {
    // The watch goes first, so no new event starts work on the state being taken down.
    SDL_DelEventWatch(watchEvent, nullptr);
    Pad pads[maxPads];
    bool ownsControllers;
    {
        std::lock_guard<std::mutex> guard(intake.lock);
        ownsControllers = intake.ownsControllers;
        // Cleared so that a second stop does not quit a subsystem this code no longer holds.
        intake.ownsControllers = false;
        intake.watching = false;
        for (int i = 0; i < maxPads; ++i) {
            pads[i] = intake.pads[i];
            intake.pads[i] = Pad{};
        }
        forgetEdges();
    }
    for (Pad& pad : pads) {
        if (pad.handle != nullptr) {
            SDL_GameControllerClose(pad.handle);
        }
    }
    // Comes after the handles are closed, because they belong to the subsystem that is shut down
    // here.
    if (ownsControllers) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// Swaps the masks only: edges already gathered stay with the slots they were marked for.
void applyControlMap(const ControlMap& map) {
    std::lock_guard<std::mutex> guard(intake.lock);
    compile(map);
}

// Adds the edges to what the caller's array already holds, without clearing it first. An edge that
// arrives just after the unlocked check is not lost; it waits for the next read.
void takeEdges(std::uint8_t (&slots)[slotCount]) {
    if (!intake.pending.load(std::memory_order_acquire)) {
        return;
    }
    std::lock_guard<std::mutex> guard(intake.lock);
    for (int slot = 0; slot < slotCount; ++slot) {
        slots[slot] |= intake.edges[slot];
        intake.edges[slot] = 0;
    }
    // Relaxed is enough here: markSlots sets the flag under the same lock, so no edge can slip in
    // between the copying and this reset.
    intake.pending.store(false, std::memory_order_relaxed);
}

void dropEdges() {
    std::lock_guard<std::mutex> guard(intake.lock);
    forgetEdges();
}

void setPadCapture(bool capturing) {
    std::lock_guard<std::mutex> guard(intake.lock);
    intake.capturing = capturing;
    // Cleared on both start and end, so a control caught in one capture is never handed to the
    // next.
    intake.captured = false;
}

// Returns each captured control once and leaves the target alone when there is none. The capture
// stays on, so the caller ends it with setPadCapture(false).
bool takeCapturedPad(PadControl* control) {
    std::lock_guard<std::mutex> guard(intake.lock);
    if (!intake.captured) {
        return false;
    }
    intake.captured = false;
    *control = intake.capturedControl;
    return true;
}
