/*
 * Sets the geometry only once the renderer has started, and joins the critical message's thread
 * before freeing the renderer.
 */
#include "presentation/screen.h"

#include "presentation/critical_message.h"

bool startScreen(ScreenState& screen, const RunFlags& flags) {
    if (!initRenderer(screen.renderer, flags)) {
        return false;
    }
    updateDisplayGeometry(screen.geometry, false);
    return true;
}

void stopScreen(ScreenState& screen, CriticalMessage& criticalMessage) {
    criticalMessage.join();
    releaseRenderer(screen.renderer);
}
