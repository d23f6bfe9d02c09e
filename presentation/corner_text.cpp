#include "presentation/corner_text.h"

#include "platform/font_library/glyphel.h"
#include "presentation/renderer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int smallFont = 0;
constexpr std::uint32_t cornerColor = 0xFFFF0000; // opaque red, as the overlay's texts
// How far the text stands in from the screen's top and left edges, in pixels.
constexpr int cornerMargin = 8;

} // namespace

void CornerText::set(const char* newText) {
    if (newText == nullptr) {
        text_[0] = '\0';
        return;
    }
    const std::size_t length = std::min(std::strlen(newText), sizeof text_ - 1);
    std::memcpy(text_, newText, length);
    text_[length] = '\0';
}

void CornerText::draw(const Renderer& renderer) const {
    if (text_[0] == '\0') {
        return;
    }
    TextDrawRecord record{};
    record.color = cornerColor;
    record.text = text_;
    record.font = renderer.fonts[smallFont];
    Glyphel_DrawTextAt(&record, cornerMargin, cornerMargin);
}
