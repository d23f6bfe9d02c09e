#pragma once

#include <cstdint>
#include <string>

// The font library: text drawn on the display device, over SDL2_ttf with the face found by
// fontconfig. These eight calls are all that passes between it and the program.

struct GraphicsDevice;
struct GlyphelFont;

// Called for each line of a menu text before the line is drawn: `context` is the record's
// lineColorContext, `color` holds the record's colour and may be overwritten with the colour for
// this line; `line` counts from 1.
using LineColorCallback = void (*)(const void* context, std::uint32_t* color, std::int32_t line);

// Flag bits of TextDrawRecord::flags that the library honours.
inline constexpr std::uint8_t glyphelMenuText = 0x08; // consult lineColorCallback per line

// What Glyphel_DrawText draws. The unnamed fields are always 0.
struct TextDrawRecord {
    std::uint32_t reserved0;
    std::uint32_t reserved1;
    std::uint32_t color; // 0xAARRGGBB
    const char* text;    // zero-terminated, lines separated by line feeds
    GlyphelFont* font;
    std::uint32_t reserved2;
    std::uint32_t reserved3;
    std::uint8_t flags;
    std::uint8_t reserved4[3];
    LineColorCallback lineColorCallback;
    // Handed back to lineColorCallback: what the caller reads its lines' colours from.
    const void* lineColorContext;
};

// Later fonts draw on `device`. Called once, before any font is made.
void Glyphel_SetDevice(GraphicsDevice* device);

// A font of the face nearest to `face` at `size` pixels (the em size); `smooth` 1 draws the
// glyphs anti-aliased, 0 without. Null on failure, with the thread's last error saying why.
GlyphelFont* Glyphel_InitFont(const char* face, int size, int smooth);

// Draws the record's text into the back buffer, centred on the screen, lines spaced by the
// font's line skip. Called inside a scene.
void Glyphel_DrawText(const TextDrawRecord* record);

// The same text left-aligned, its first line's top left corner at (left, top) of the back
// buffer: the debugger's panels, in a monospace face, keep their columns.
void Glyphel_DrawTextAt(const TextDrawRecord* record, int left, int top);

// `text` with line feeds put in so that no line is wider than `width` pixels in `font`: each
// line broken between words where it can, a word wider than the width by itself after its
// last '/' or '-' that fits, or at the last character that fits. The line feeds of the text are
// kept; nothing else changes. The text as it is without a font.
std::string Glyphel_WrapText(GlyphelFont* font, const std::string& text, int width);

// Before a device reset: the font lets go of what it keeps for drawing.
void Glyphel_Invalidate(GlyphelFont* font);

// After the reset: the font draws again.
void Glyphel_Restore(GlyphelFont* font);

// Frees the font; nothing on null.
void Glyphel_Delete(GlyphelFont* font);
