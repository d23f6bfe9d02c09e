/*
 * Turns SDL events into per-slot edges and hands them to readers. compile spreads the bindings
 * over tables that lead from a key, button or half axis to a mask of slots; watchEvent finds the
 * mask for an event, markSlots adds the edge, and takeEdges moves the edges out. All of it shares
 * `intake`, guarded by its lock except for two atomic flags. startIntake fills the tables before
 * it registers the watch, and stopIntake takes things down in reverse.
 */
#include "platform/input_library/event_intake.h"

#include "platform/input_library/intake_state.h"
#include "platform/input_library/joyvex.h"
#include "platform/input_library/pad_intake.h"

#include <algorithm>
#include <iterator>

Intake intake;

void markSlots(SlotMask mask, std::uint8_t bit) {
    if (mask == 0) {
        return;
    }
    for (int slot = 0; slot < slotCount; ++slot) {
        if ((mask & (SlotMask{1} << slot)) != 0) {
            // ORed, so a press and release between two reads both survive as 0xC0.
            intake.edges[slot] |= bit;
        }
    }
    intake.pending.store(true, std::memory_order_release);
}

namespace {

void onKey(const SDL_KeyboardEvent& key, bool down) {
    SDL_Scancode code = key.keysym.scancode;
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
        // A release is marked without asking whether its press was seen: a key still held when
        // forgetEdges ran reports only its release.
        intake.keyHeld[code] = false;
        markSlots(intake.keySlots[code], bufferedWentUp);
    }
}

bool isPress(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        return event.key.repeat == 0;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_JOYBUTTONDOWN:
    case SDL_MOUSEBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

int SDLCALL watchEvent(void*, SDL_Event* event) {
    // Noted before the type filter and the lock, so mouse and plain joystick buttons count
    // although they feed no slot.
    if (isPress(*event)) {
        intake.anyPress.store(true, std::memory_order_release);
    }
    switch (event->type) {
    // For an added device `which` is a device index, for a removed one an instance id.
    case SDL_CONTROLLERDEVICEADDED:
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
    // stopIntake clears `watching` under this lock, so an event delivered while it stops leaves no
    // edge behind.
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
            onPadButton(static_cast<SDL_GameControllerButton>(event->cbutton.button),
                        event->type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
    // Only axis motion is left here, as the first switch let just five event types through.
    default:
        onPadAxis(event->caxis.which, event->caxis.axis, event->caxis.value);
        break;
    }
    return 0;
}

// The caller holds the lock. Edges and held keys are left alone, so a key held across a change of
// map marks its new slots when released.
void compile(const ControlMap& map) {
    std::fill(std::begin(intake.keySlots), std::end(intake.keySlots), SlotMask{0});
    std::fill(std::begin(intake.buttonSlots), std::end(intake.buttonSlots), SlotMask{0});
    for (auto& halves : intake.axisSlots) {
        halves[0] = halves[1] = 0;
    }
    for (const Binding& binding : map.bindings) {
        // The slot must be below 64 for the shift; defaultControlMap keeps it below 48.
        const SlotMask bit = SlotMask{1} << binding.slot;
        if (binding.key > SDL_SCANCODE_UNKNOWN && binding.key < SDL_NUM_SCANCODES) {
            intake.keySlots[binding.key] |= bit;
        }
        const PadControl& pad = binding.pad;
        if (pad.kind == PadControl::Kind::Button && pad.index < SDL_CONTROLLER_BUTTON_MAX) {
            intake.buttonSlots[pad.index] |= bit;
        } else if (pad.kind != PadControl::Kind::None && pad.index < SDL_CONTROLLER_AXIS_MAX) {
            // The comparison serves as the index: 1 for the positive half of the axis, 0 for the
            // other.
            intake.axisSlots[pad.index][pad.kind == PadControl::Kind::AxisPositive] |= bit;
        }
    }
}

// The caller holds the lock. Held keys are cleared too: if a key's release never arrived, its next
// press would otherwise pass for a repeat.
void forgetEdges() {
    std::fill(std::begin(intake.edges), std::end(intake.edges), std::uint8_t{0});
    std::fill(std::begin(intake.keyHeld), std::end(intake.keyHeld), false);
    forgetPadAxes();
    intake.pending.store(false, std::memory_order_release);
    intake.anyPress.store(false, std::memory_order_release);
}

} // namespace

void startIntake(const ControlMap& map) {
    // A failure here costs only the game controllers; the keyboard is still watched.
    bool controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    {
        std::lock_guard<std::mutex> guard(intake.lock);
        intake.ownsControllers = controllers;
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
    SDL_DelEventWatch(watchEvent, nullptr);
    bool ownsControllers;
    {
        std::lock_guard<std::mutex> guard(intake.lock);
        // Read and cleared in one locked step, so a second stop does not quit the subsystem again.
        ownsControllers = intake.ownsControllers;
        intake.ownsControllers = false;
        intake.watching = false;
        forgetEdges();
    }
    // The controllers have to be closed while their subsystem is still running.
    closeAllPads();
    if (ownsControllers) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void applyControlMap(const ControlMap& map) {
    std::lock_guard<std::mutex> guard(intake.lock);
    compile(map);
}

void takeEdges(std::uint8_t (&slots)[slotCount]) {
    if (!intake.pending.load(std::memory_order_acquire)) {
        return;
    }
    std::lock_guard<std::mutex> guard(intake.lock);
    for (int slot = 0; slot < slotCount; ++slot) {
        slots[slot] |= intake.edges[slot];
        intake.edges[slot] = 0;
    }
    // Relaxed is enough: markSlots also runs under the lock, so no edge can slip in between the
    // copying and this store.
    intake.pending.store(false, std::memory_order_relaxed);
}

bool takeAnyPress() {
    // Reading and clearing are one step, so a press is neither lost between them nor reported to
    // two callers.
    return intake.anyPress.exchange(false, std::memory_order_acq_rel);
}

void dropEdges() {
    std::lock_guard<std::mutex> guard(intake.lock);
    forgetEdges();
}
