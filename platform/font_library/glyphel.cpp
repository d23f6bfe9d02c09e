#include "platform/font_library/glyphel.h"

#include "platform/errors/errors.h"
#include "platform/font_library/face.h"
#include "platform/graphics/graphics.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One line of the text last drawn with a font, rendered once and reused while the text and
// the line's colour stay the same, so that redrawing a text allocates nothing.
struct RenderedLine {
    std::size_t start = 0; // offset of the line in GlyphelFont::lines
    std::uint32_t color = 0;
    bool rendered = false;
    SDL_Surface* image = nullptr; // null for an empty line
};

} // namespace

struct GlyphelFont {
    TTF_Font* font = nullptr;
    bool smooth = true;
    bool ready = true; // false between Glyphel_Invalidate and Glyphel_Restore
    std::string text;  // the text last drawn, as given
    std::string lines; // the same with each line feed turned into a terminating zero
    std::vector<RenderedLine> rendered;
};

namespace {

std::atomic<GraphicsDevice*> targetDevice{nullptr};

// The fonts are used by the main thread and by the critical-message thread; FreeType and the
// rendered lines are kept to one of them at a time.
std::mutex fontMutex;

void dropRenderedLines(GlyphelFont* font) {
    for (RenderedLine& line : font->rendered) {
        SDL_FreeSurface(line.image);
    }
    font->rendered.clear();
    font->text.clear();
    font->lines.clear();
}

void splitIntoLines(GlyphelFont* font, const char* text) {
    dropRenderedLines(font);
    font->text = text;
    font->lines = font->text;
    font->rendered.push_back({});
    for (std::size_t i = 0; i < font->lines.size(); ++i) {
        if (font->lines[i] == '\n') {
            font->lines[i] = '\0';
            font->rendered.push_back({.start = i + 1});
        }
    }
}

void renderLine(GlyphelFont* font, RenderedLine& line, std::uint32_t color) {
    SDL_FreeSurface(line.image);
    const char* text = font->lines.c_str() + line.start;
    SDL_Color ink{static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                  static_cast<Uint8>(color), static_cast<Uint8>(color >> 24)};
    line.image = nullptr;
    if (*text != '\0') {
        line.image = font->smooth ? TTF_RenderUTF8_Blended(font->font, text, ink)
                                  : TTF_RenderUTF8_Solid(font->font, text, ink);
    }
    line.color = color;
    line.rendered = true;
}

} // namespace

void Glyphel_SetDevice(GraphicsDevice* device) {
    targetDevice.store(device);
}

GlyphelFont* Glyphel_InitFont(const char* face, int size, int smooth) {
    if (face == nullptr || size <= 0) {
        setLastError(errorInvalidParameter);
        return nullptr;
    }
    std::lock_guard lock(fontMutex);
    if (TTF_Init() != 0) {
        setLastError(errorDllInitFailed);
        return nullptr;
    }
    std::string file = findFaceFile(face);
    if (file.empty()) {
        TTF_Quit();
        setLastError(errorFileNotFound);
        return nullptr;
    }
    TTF_Font* opened = TTF_OpenFont(file.c_str(), size);
    if (opened == nullptr) {
        TTF_Quit();
        setLastError(errorBadFormat);
        return nullptr;
    }
    auto* font = new GlyphelFont;
    font->font = opened;
    font->smooth = smooth != 0;
    return font;
}

namespace {

// Draws the record's lines from `top` down, each placed by `leftOf` (the line's image width in,
// its left edge out); a negative top centres the block on the screen.
template <typename LeftOf>
void drawLines(const TextDrawRecord* record, int top, LeftOf&& leftOf) {
    GraphicsDevice* device = targetDevice.load();
    if (device == nullptr || record == nullptr || record->font == nullptr ||
        record->text == nullptr) {
        return;
    }
    std::lock_guard lock(fontMutex);
    GlyphelFont* font = record->font;
    if (!font->ready) {
        return;
    }
    if (font->text != record->text) {
        splitIntoLines(font, record->text);
    }
    const int lineSkip = TTF_FontLineSkip(font->font);
    const int lineCount = static_cast<int>(font->rendered.size());
    int y = top >= 0 ? top : (backBufferHeight - lineCount * lineSkip) / 2;
    for (int i = 0; i < lineCount; ++i, y += lineSkip) {
        std::uint32_t color = record->color;
        if ((record->flags & glyphelMenuText) != 0 && record->lineColorCallback != nullptr) {
            record->lineColorCallback(record->lineColorContext, &color, i + 1);
        }
        RenderedLine& line = font->rendered[i];
        if (!line.rendered || line.color != color) {
            renderLine(font, line, color);
        }
        if (line.image != nullptr) {
            const int x = leftOf(line.image->w);
            graphicsDrawImage(device, line.image, x, y);
        }
    }
}

} // namespace

void Glyphel_DrawText(const TextDrawRecord* record) {
    drawLines(record, -1, [](int width) { return (backBufferWidth - width) / 2; });
}

void Glyphel_DrawTextAt(const TextDrawRecord* record, int left, int top) {
    drawLines(record, top < 0 ? 0 : top, [left](int) { return left; });
}

namespace {

int textWidth(TTF_Font* font, const std::string& text) {
    int width = 0;
    int height = 0;
    return TTF_SizeUTF8(font, text.c_str(), &width, &height) == 0 ? width : 0;
}

// The length of the longest start of `word` that fits `width`, cut after a '/' or '-' where
// one fits, at least one character (a UTF-8 sequence kept whole).
std::size_t fittingStart(TTF_Font* font, const std::string& word, int width) {
    std::size_t fits = 0;
    std::size_t separator = 0;
    std::size_t end = 0;
    while (end < word.size()) {
        std::size_t next = end + 1;
        while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) {
            ++next;
        }
        if (fits != 0 && textWidth(font, word.substr(0, next)) > width) {
            break;
        }
        fits = next;
        if (word[end] == '/' || word[end] == '-') {
            separator = next;
        }
        end = next;
    }
    return separator != 0 && fits < word.size() ? separator : fits;
}

// One line of text (no line feed) wrapped to `width`, its lines appended to `out`.
void wrapLine(TTF_Font* font, const std::string& line, int width, std::string& out) {
    std::string current;
    std::size_t at = 0;
    while (at <= line.size()) {
        const std::size_t space = std::min(line.find(' ', at), line.size());
        std::string word = line.substr(at, space - at);
        at = space + 1;
        const std::string joined = current.empty() ? word : current + " " + word;
        if (textWidth(font, joined) <= width) {
            current = joined;
            continue;
        }
        if (!current.empty()) {
            out += current + "\n";
            current.clear();
        }
        while (textWidth(font, word) > width) {
            const std::size_t cut = fittingStart(font, word, width);
            out += word.substr(0, cut) + "\n";
            word.erase(0, cut);
        }
        current = word;
    }
    out += current;
}

} // namespace

std::string Glyphel_WrapText(GlyphelFont* font, const std::string& text, int width) {
    if (font == nullptr || font->font == nullptr) {
        return text;
    }
    std::lock_guard lock(fontMutex);
    std::string wrapped;
    std::size_t at = 0;
    while (true) {
        const std::size_t feed = text.find('\n', at);
        wrapLine(font->font,
                 text.substr(at, feed == std::string::npos ? std::string::npos : feed - at), width,
                 wrapped);
        if (feed == std::string::npos) {
            return wrapped;
        }
        wrapped += '\n';
        at = feed + 1;
    }
}

void Glyphel_Invalidate(GlyphelFont* font) {
    if (font == nullptr) {
        return;
    }
    std::lock_guard lock(fontMutex);
    dropRenderedLines(font);
    font->ready = false;
}

void Glyphel_Restore(GlyphelFont* font) {
    if (font == nullptr) {
        return;
    }
    std::lock_guard lock(fontMutex);
    font->ready = true;
}

void Glyphel_Delete(GlyphelFont* font) {
    if (font == nullptr) {
        return;
    }
    std::lock_guard lock(fontMutex);
    dropRenderedLines(font);
    TTF_CloseFont(font->font);
    TTF_Quit();
    delete font;
}
