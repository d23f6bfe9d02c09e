#include "presentation/overlay.h"

#include "platform/message_box/message_box.h"
#include "platform/window/window.h"
#include "presentation/renderer.h"
#include "presentation/screen_state.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t defaultTextColor = 0xFFFF0000;  // opaque red
constexpr std::uint32_t selectedLineColor = 0xFF00FF00; // opaque green
constexpr std::int32_t menuLines = 6;
constexpr int largeFont = 1;
constexpr std::size_t exitLineLength = std::char_traits<char>::length(criticalExitLine);

// Copies `text` into the overlay's messageText, cut where it would not fit. A critical message
// keeps room for its exit line, so that the way out is always on screen.
void copyMessageText(char (&messageText)[messageTextCapacity], const char* text, bool critical) {
    std::size_t room = messageTextCapacity - 1 - (critical ? exitLineLength : 0);
    std::size_t length = std::min(std::strlen(text), room);
    std::memcpy(messageText, text, length);
    messageText[length] = '\0';
    if (critical) {
        std::memcpy(messageText + length, criticalExitLine, exitLineLength + 1);
    }
}

// The overlay's flags of each kind: the menu's layout (0x08), and the critical bit for both
// halting kinds, the exit with a bit of its own beside it.
std::uint8_t overlayFlags(MessageKind kind) {
    switch (kind) {
    case MessageKind::feedback:
        return 0;
    case MessageKind::menu:
        return 0x08;
    case MessageKind::exit:
        return messageCritical;
    case MessageKind::critical:
        return messageCritical | 0x01;
    }
    return 0;
}

void fillTextRecord(OverlayState& overlay, const Renderer& renderer, std::uint8_t flags,
                    int fontIndex, std::uint32_t color) {
    TextDrawRecord& record = overlay.textRecord;
    record = {};
    record.color = (flags & messageOwnColor) != 0 ? color : defaultTextColor;
    record.flags = static_cast<std::uint8_t>(flags | 0x04);
    record.font = renderer.fonts[fontIndex == 1 ? 1 : 0];
    record.lineColorCallback = menuLineColor;
    record.lineColorContext = &overlay;
    record.text = overlay.messageText;
}

} // namespace

void showMessage(ScreenState& screen, const char* text, std::uint8_t flags, int fontIndex,
                 std::uint32_t color) {
    OverlayState& overlay = screen.overlay;
    // A critical message keeps the overlay until the program ends: its thread draws from
    // messageText and textRecord all that time.
    if (overlay.held) {
        return;
    }
    const bool critical = (flags & messageCritical) != 0;
    copyMessageText(overlay.messageText, text == nullptr ? "" : text, critical);
    fillTextRecord(overlay, screen.renderer, flags, fontIndex, color);
    GraphicsDevice* device = screen.renderer.device;
    if (critical) {
        if (device == nullptr) {
            // Nothing to draw on (the window could not be made): the user still reads it.
            messageBox(mainWindow != nullptr, overlay.messageText, "Tavik", BoxIcon::Error);
        }
        return;
    }
    graphicsBeginScene(device);
    Glyphel_DrawText(&overlay.textRecord);
    graphicsEndScene(device);
    if (graphicsPresent(device) == GraphicsResult::DeviceLost) {
        recoverLostDevice(screen.renderer, true);
    }
}

void showMessage(ScreenState& screen, const char* text, MessageKind kind, int fontIndex) {
    showMessage(screen, text, overlayFlags(kind), fontIndex, 0);
}

void showMenu(ScreenState& screen, const char* text, std::int32_t selection) {
    screen.overlay.menuSelection = selection;
    showMessage(screen, text, MessageKind::menu, largeFont);
}

void menuLineColor(const void* overlay, std::uint32_t* color, std::int32_t line) {
    const std::int32_t selection = static_cast<const OverlayState*>(overlay)->menuSelection;
    if (line >= 1 && line <= menuLines && line - 1 == selection) {
        *color = selectedLineColor;
    }
}
