#include "presentation/screen.h"

#include "presentation/display_frame.h"
#include "presentation/display_geometry.h"
#include "presentation/renderer.h"

bool startScreen(const RunFlags& flags) {
    if (!initRenderer(flags)) {
        return false;
    }
    updateDisplayGeometry(false);
    return true;
}

void stopScreen(CriticalMessage& criticalMessage) {
    criticalMessage.join();
    releaseRenderer();
}
