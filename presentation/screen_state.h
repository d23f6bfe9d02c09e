#pragma once

#include "presentation/display_geometry.h"
#include "presentation/overlay_state.h"
#include "presentation/renderer.h"

// The screen the program draws on: the renderer (renderer.h), the display's geometry and the
// text overlay's state. The program owns one, started and stopped as screen.h says, and hands it
// to what draws.
struct ScreenState {
    Renderer renderer;
    DisplayGeometry geometry;
    OverlayState overlay;
};
