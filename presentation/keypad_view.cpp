/*
 * Draws the sixteen keys of a keypad as a grid of framed boxes and presents them as one frame. The
 * layout is fixed by the constants below, from which keypadKeyBox works out each box; drawKey then
 * fills it and places the texts. Only the action text is fitted to its box, by wrapping and then
 * shortening it.
 */
#include "presentation/keypad_view.h"

#include "platform/font_library/glyphel.h"
#include "presentation/view_text.h"

#include <string>

namespace {

constexpr std::uint32_t frameColor = 0xFF707070;
constexpr std::uint32_t faceColor = 0xFF202020;

// Four boxes of 208 x 132 pixels with 16 between them, centred, under the heading.
constexpr int boxWidth = 208;
constexpr int boxHeight = 132;
constexpr int boxGap = 16;
// The grid is 4 * 208 + 3 * 16 = 880 pixels wide; half of what is left lies on either side.
constexpr int gridLeft = (backBufferWidth - 4 * boxWidth - 3 * boxGap) / 2;
constexpr int gridTop = 104;
constexpr int frameWidth = 2;
constexpr int padding = 10;
constexpr int headingTop = 40;
constexpr int actionLines = 2;
// The grid ends at 104 + 528 + 48 = 680, so the footer starts at 716.
constexpr int footerTop = gridTop + 4 * boxHeight + 3 * boxGap + 36;

GlyphelFont* viewFont(const Renderer& renderer) {
    return renderer.keypadFont != nullptr ? renderer.keypadFont : renderer.fonts[0];
}

// Text that needs wrapping comes back with a line feed in it.
bool fitsOneLine(GlyphelFont* font, const std::string& text, int width) {
    return Glyphel_WrapText(font, text, width).find('\n') == std::string::npos;
}

// Takes the last character (a whole UTF-8 sequence) off `text`.
void dropLastCharacter(std::string& text) {
    // Bytes of the form 10xxxxxx continue a character, so they go first and then its leading byte:
    // for C3 A9, A9 and then C3. Cutting between them would leave broken UTF-8.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
        text.pop_back();
    }
    if (!text.empty()) {
        text.pop_back();
    }
}

// What a key does, wrapped to its box in `font`, in as many lines as the box holds: a longer
// text ends with "..." on the last of them.
std::string fitAction(GlyphelFont* font, const std::string& action, int width, int lines) {
    const std::string wrapped = Glyphel_WrapText(font, action, width);
    std::string kept;
    std::size_t at = 0;
    // Keeps the first `lines` - 1 lines with their feeds; a text with fewer lines leaves early and
    // is returned whole below.
    for (int line = 1; line < lines; ++line) {
        const std::size_t feed = wrapped.find('\n', at);
        if (feed == std::string::npos) {
            break;
        }
        kept += wrapped.substr(at, feed + 1 - at);
        at = feed + 1;
    }
    const std::size_t feed = wrapped.find('\n', at);
    if (feed == std::string::npos) {
        return kept + wrapped.substr(at);
    }
    std::string last = wrapped.substr(at, feed - at);
    // The dots are measured with the text, so the line still fits once they are added. If nothing
    // else fits, the dots stand alone.
    while (!last.empty() && !fitsOneLine(font, last + "...", width)) {
        dropLastCharacter(last);
    }
    return kept + last + "...";
}

void drawKey(const Renderer& renderer, const KeypadKey& key, const GraphicsRect& box) {
    graphicsFillRects(renderer.device, &box, 1, frameColor);
    // The face is painted over the filled box, inset on each side, which leaves a border of 2
    // pixels in the frame colour.
    const GraphicsRect face{box.x + frameWidth, box.y + frameWidth, box.width - 2 * frameWidth,
                            box.height - 2 * frameWidth};
    graphicsFillRects(renderer.device, &face, 1, faceColor);
    GlyphelFont* font = viewFont(renderer);
    const int left = box.x + padding;
    const int line = keypadFontSize + keypadFontSize / 3;
    drawViewText(std::string(1, key.digit), font, viewHeadingColor, left, box.y + padding);
    drawViewText("key " + key.keyboard, font, viewTextColor, left + 2 * keypadFontSize,
                 box.y + padding);
    // The action starts one and a half lines below the digit, leaving half a line free between
    // them.
    if (!key.action.empty()) {
        drawViewText(fitAction(font, key.action, box.width - 2 * padding, actionLines), font,
                     viewPointColor, left, box.y + padding + line + line / 2);
    }
}

} // namespace

GraphicsRect keypadKeyBox(int row, int column) {
    // Row 1, column 2 lies 2 * 224 = 448 pixels right of gridLeft, at y = 104 + 148 = 252.
    return {gridLeft + column * (boxWidth + boxGap), gridTop + row * (boxHeight + boxGap), boxWidth,
            boxHeight};
}

void drawKeypadView(const Renderer& renderer, const KeypadView& view) {
    if (renderer.stopRequested()) {
        return;
    }
    GraphicsDevice* device = renderer.device;
    graphicsBeginScene(device);
    graphicsClear(device);
    drawViewText(view.heading, viewFont(renderer), viewHeadingColor, gridLeft, headingTop);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Keys are stored row by row, so row 3, column 0 is keys[12].
            drawKey(renderer, view.keys[static_cast<std::size_t>(row * 4 + column)],
                    keypadKeyBox(row, column));
        }
    }
    drawViewText(view.footer, viewFont(renderer), viewTextColor, gridLeft, footerTop);
    graphicsEndScene(device);
    graphicsPresent(device);
}
