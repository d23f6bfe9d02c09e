// The font library's text: placement, lines, the line-colour callback, invalidation.
#include "platform/errors/errors.h"
#include "platform/font_library/face.h"
#include "platform/font_library/glyphel.h"
#include "presentation/renderer.h"
#include "tests/presentation/screen_fixture.h"
#include "tests/presentation/text_lines.h"

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <string>
#include <vector>

namespace {

class GlyphelTest : public ScreenTest {
  protected:
    // The line-colour callback: notes each line in the fixture it is handed back, and draws the
    // second line blue.
    static void recordLine(const void* context, std::uint32_t* color, std::int32_t line) {
        static_cast<const GlyphelTest*>(context)->calledLines.push_back(line);
        if (line == 2) {
            *color = 0xFF0000FF;
        }
    }

    void draw(const char* text, std::uint8_t flags, std::uint32_t color = 0xFFFF0000) {
        TextDrawRecord record{};
        record.color = color;
        record.text = text;
        record.font = onScreen.screen.renderer.fonts[1];
        record.flags = flags;
        record.lineColorCallback = recordLine;
        record.lineColorContext = this;
        graphicsClear(onScreen.screen.renderer.device);
        graphicsBeginScene(onScreen.screen.renderer.device);
        Glyphel_DrawText(&record);
        graphicsEndScene(onScreen.screen.renderer.device);
        graphicsPresent(onScreen.screen.renderer.device);
    }

    // The lines the callback was asked about, in order.
    mutable std::vector<std::int32_t> calledLines;
};

TEST_F(GlyphelTest, LinesAreCentredAndSpacedEvenly) {
    draw("Options\nOptions\nOptions", 0);
    auto lines = textLines(backBuffer());
    ASSERT_EQ(lines.size(), 3u);
    const int skip = lines[1].top - lines[0].top;
    EXPECT_GT(skip, 30);
    EXPECT_EQ(lines[2].top - lines[1].top, skip);
    // The three lines hold the same word, so their edges must agree to the pixel; only the
    // distance from the middle of the screen has a tolerance.
    for (const TextLine& line : lines) {
        EXPECT_EQ(line.left, lines[0].left);
        EXPECT_EQ(line.right, lines[0].right);
        EXPECT_NEAR((line.left + line.right) / 2.0, backBufferWidth / 2.0, 3.0);
    }
    EXPECT_NEAR((lines[1].top + lines[1].bottom) / 2.0, backBufferHeight / 2.0, skip / 2.0);
}

TEST_F(GlyphelTest, MenuTextAsksTheColourOfEveryLineCountedFromOne) {
    draw("Load\nClose\n\nQuit", glyphelMenuText);
    EXPECT_EQ(calledLines, (std::vector<std::int32_t>{1, 2, 3, 4}));
    auto pixels = backBuffer();
    auto lines = textLines(pixels);
    // The callback was asked about four lines, but the empty third one leaves no pixels to find.
    // So lines[2] is "Quit", the fourth line of the text.
    ASSERT_EQ(lines.size(), 3u);
    // The colour the callback leaves is the line's colour: red, blue, red.
    EXPECT_TRUE(lineIsInShadesOf(pixels, lines[0], 0x00FF0000));
    EXPECT_TRUE(lineIsInShadesOf(pixels, lines[1], 0x000000FF));
    EXPECT_TRUE(lineIsInShadesOf(pixels, lines[2], 0x00FF0000));

    calledLines.clear();
    // Without glyphelMenuText the text keeps the record's colour and the callback is not
    // consulted.
    draw("Load\nClose", 0);
    EXPECT_TRUE(calledLines.empty());
}

TEST_F(GlyphelTest, InvalidatedFontDrawsNothingUntilRestored) {
    Glyphel_Invalidate(onScreen.screen.renderer.fonts[1]);
    draw("Quit", 0);
    EXPECT_TRUE(textLines(backBuffer()).empty());
    Glyphel_Restore(onScreen.screen.renderer.fonts[1]);
    draw("Quit", 0);
    EXPECT_EQ(textLines(backBuffer()).size(), 1u);
}

TEST_F(GlyphelTest, SameTextInAnotherColourIsDrawnInThatColour) {
    // The red draw comes first so that anything the library keeps for this text and font would
    // show up as the wrong colour in the green one.
    draw("Quit", 0, 0xFFFF0000);
    draw("Quit", 0, 0xFF00FF00);
    auto pixels = backBuffer();
    auto lines = textLines(pixels);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lineIsInShadesOf(pixels, lines[0], 0x0000FF00));
}

TEST(GlyphelFontTest, ChanceryFaceStandsInForMonotypeCorsivaFromItsOpenTypeFile) {
    // fonts-urw-base35 ships Z003 both as OpenType and as Type 1.
    const std::string file = findFaceFile("Monotype Corsiva");
    EXPECT_NE(file.find("Z003"), std::string::npos) << file;
    EXPECT_TRUE(file.ends_with(".otf")) << file;
}

TEST(GlyphelFontTest, MonospaceFaceIsAFixedPitchFontThatOpens) {
    const std::string file = findFaceFile(monospaceFace);
    ASSERT_FALSE(file.empty());
    // The file itself, read by fontconfig, says whether its glyphs share one advance.
    int count = 0;
    FcPattern* query =
        FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &count);
    ASSERT_NE(query, nullptr) << file;
    // Starts as proportional, so a font that states no spacing fails the check below as well. The
    // comparison is "at least" because fontconfig ranks character-cell fonts above FC_MONO.
    int spacing = FC_PROPORTIONAL;
    EXPECT_EQ(FcPatternGetInteger(query, FC_SPACING, 0, &spacing), FcResultMatch) << file;
    EXPECT_GE(spacing, FC_MONO) << file;
    FcPatternDestroy(query);

    GlyphelFont* font = Glyphel_InitFont(monospaceFace, 16, 1);
    EXPECT_NE(font, nullptr);
    Glyphel_Delete(font);
}

TEST(GlyphelFontTest, BadArgumentsFailWithTheirLastError) {
    setLastError(errorSuccess);
    EXPECT_EQ(Glyphel_InitFont("Monotype Corsiva", 0, 1), nullptr);
    EXPECT_EQ(lastError(), errorInvalidParameter);
    // Cleared again, or the error left by the zero size would satisfy the check for the null name.
    setLastError(errorSuccess);
    EXPECT_EQ(Glyphel_InitFont(nullptr, 23, 1), nullptr);
    EXPECT_EQ(lastError(), errorInvalidParameter);
    Glyphel_Delete(nullptr);
}

// The lines of `text`, split at its line feeds.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t feed; (feed = text.find('\n', at)) != std::string::npos; at = feed + 1) {
        lines.push_back(text.substr(at, feed - at));
    }
    lines.push_back(text.substr(at));
    return lines;
}

// Wrapping breaks between words where it can, and a word wider than the width by itself (a
// file's path) after a '/' or '-', or anywhere; the text's own line feeds stay, and nothing of
// the text is lost or added but the line feeds. Each wrapped line, drawn, fits the width.
TEST_F(GlyphelTest, WrappedTextKeepsItsWordsAndEveryLineFitsTheWidth) {
    constexpr int width = 600;
    const struct {
        const char* name;
        std::string text;
        bool splitsWords;
    } cases[] = {
        {"short", "State saved in slot 1.", false},
        {"sentence",
         "The state of slot 1 was refused: save state damaged: its checksum does not match.",
         false},
        {"own line feeds", "Screenshot written to\nthe pictures folder of this desktop, as asked",
         false},
        {"path", "/home/someone/.local/share/Brannick/Tavik/screenshots/tavik-20270104.png", true},
        {"no separator", std::string(80, 'W'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string wrapped =
            Glyphel_WrapText(onScreen.screen.renderer.fonts[1], c.text, width);
        std::string joined;
        for (const std::string& line : linesOf(wrapped)) {
            EXPECT_FALSE(line.empty());
            joined += joined.empty() ? "" : (c.splitsWords ? "" : " ");
            joined += line;
        }
        std::string plain = c.text;
        std::replace(plain.begin(), plain.end(), '\n', ' ');
        EXPECT_EQ(joined, plain);
        draw(wrapped.c_str(), 0);
        for (const TextLine& line : textLines(backBuffer())) {
            EXPECT_LE(line.right - line.left + 1, width);
        }
    }
    EXPECT_EQ(Glyphel_WrapText(onScreen.screen.renderer.fonts[1], "State saved in slot 1.", width),
              "State saved in slot 1.");
    // The path breaks after its slashes.
    const std::vector<std::string> pathLines =
        linesOf(Glyphel_WrapText(onScreen.screen.renderer.fonts[1], cases[3].text, width));
    ASSERT_GE(pathLines.size(), 2u);
    for (std::size_t i = 0; i + 1 < pathLines.size(); ++i) {
        EXPECT_TRUE(pathLines[i].back() == '/' || pathLines[i].back() == '-') << pathLines[i];
    }
    EXPECT_EQ(Glyphel_WrapText(nullptr, "no font", 10), "no font");
}

} // namespace
