#include "presentation/overlay.h"

#include "platform/message_box/message_box.h"
#include "platform/window/window.h"
#include "presentation/renderer.h"

#include <algorithm>
#include <cstring>
#include <string>

char messageText[messageTextCapacity] = {};
TextDrawRecord textRecord = {};

namespace {

constexpr std::uint32_t defaultTextColor = 0xFFFF0000;  // opaque red
constexpr std::uint32_t selectedLineColor = 0xFF00FF00; // opaque green
constexpr std::int32_t menuLines = 6;
constexpr int largeFont = 1;

// The entry that menuLineColor highlights, set by the last showMenu.
std::int32_t menuSelection = 0;
// A critical message's thread draws the overlay.
bool overlayHeld = false;
constexpr std::size_t exitLineLength = std::char_traits<char>::length(criticalExitLine);

// Copies `text` into messageText, cut where it would not fit. A critical message keeps room
// for its exit line, so that the way out is always on screen.
void copyMessageText(const char* text, bool critical) {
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

void fillTextRecord(std::uint8_t flags, int fontIndex, std::uint32_t color) {
    textRecord = {};
    textRecord.color = (flags & messageOwnColor) != 0 ? color : defaultTextColor;
    textRecord.flags = static_cast<std::uint8_t>(flags | 0x04);
    textRecord.font = fonts[fontIndex == 1 ? 1 : 0];
    textRecord.lineColorCallback = menuLineColor;
    textRecord.lineColorContext = &menuSelection;
    textRecord.text = messageText;
}

} // namespace

void holdOverlay(bool held) {
    overlayHeld = held;
}

void showMessage(const char* text, std::uint8_t flags, int fontIndex, std::uint32_t color) {
    // A critical message keeps the overlay until the program ends: its thread draws from
    // messageText and textRecord all that time.
    if (overlayHeld) {
        return;
    }
    const bool critical = (flags & messageCritical) != 0;
    copyMessageText(text == nullptr ? "" : text, critical);
    fillTextRecord(flags, fontIndex, color);
    if (critical) {
        if (device == nullptr) {
            // Nothing to draw on (the window could not be made): the user still reads it.
            messageBox(mainWindow != nullptr, messageText, "Tavik", BoxIcon::Error);
        }
        return;
    }
    graphicsBeginScene(device);
    Glyphel_DrawText(&textRecord);
    graphicsEndScene(device);
    if (graphicsPresent(device) == GraphicsResult::DeviceLost) {
        recoverLostDevice(true);
    }
}

void showMessage(const char* text, MessageKind kind, int fontIndex) {
    showMessage(text, overlayFlags(kind), fontIndex, 0);
}

void showMenu(const char* text, std::int32_t selection) {
    menuSelection = selection;
    showMessage(text, MessageKind::menu, largeFont);
}

void menuLineColor(const void* selection, std::uint32_t* color, std::int32_t line) {
    if (line >= 1 && line <= menuLines &&
        line - 1 == *static_cast<const std::int32_t*>(selection)) {
        *color = selectedLineColor;
    }
}
