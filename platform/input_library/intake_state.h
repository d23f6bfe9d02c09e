#pragma once

#include "platform/input_library/control_map.h"
#include "platform/input_library/pad_control.h"

#include <SDL.h>
#include <atomic>
#include <cstdint>
#include <mutex>

// The state shared by the library's event watch and its readers.

inline constexpr int maxPads = 8;

struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* handle = nullptr;
    std::int8_t axisDirection[SDL_CONTROLLER_AXIS_MAX] = {};
};

// Everything below `lock` is guarded by it; `pending` lets a read with nothing new skip it.
struct Intake {
    std::mutex lock;
    std::atomic<bool> pending{false};
    std::atomic<bool> anyPress{false}; // any key, button or mouse button went down, mapped or not
    bool watching = false;
    bool ownsControllers = false;
    std::uint8_t edges[slotCount] = {};
    SlotMask keySlots[SDL_NUM_SCANCODES] = {};
    bool keyHeld[SDL_NUM_SCANCODES] = {};
    SlotMask buttonSlots[SDL_CONTROLLER_BUTTON_MAX] = {};
    SlotMask axisSlots[SDL_CONTROLLER_AXIS_MAX][2] = {};
    Pad pads[maxPads];
    bool capturing = false;
    bool captured = false;
    PadControl capturedControl;
};
extern Intake intake;

// Records `bit` (went down or went up) for every slot in `mask`. The caller holds the lock.
void markSlots(SlotMask mask, std::uint8_t bit);
