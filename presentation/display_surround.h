#pragma once

#include "presentation/backdrop.h"
#include "presentation/corner_text.h"
#include "presentation/notice.h"

#include <cstdint>

// What each frame of the rom's display is drawn with besides its cells: the colour of the screen
// around it (backdrop.h), the corner text and the notice over it. The program keeps one and hands
// it to every frame it draws.
struct DisplaySurround {
    std::uint32_t backdrop = blackBackdrop;
    CornerText cornerText;
    Notice notice;
};
