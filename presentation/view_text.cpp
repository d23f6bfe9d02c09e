/*
 * Packs the string's pointer, the font and the colour into a record for one Glyphel draw call.
 */
#include "presentation/view_text.h"

#include "platform/font_library/glyphel.h"

void drawViewText(const std::string& text, GlyphelFont* font, std::uint32_t color, int left,
                  int top) {
    TextDrawRecord record{};
    record.color = color;
    record.text = text.c_str();
    record.font = font;
    Glyphel_DrawTextAt(&record, left, top);
}
