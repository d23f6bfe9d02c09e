/*
 * Composes the debugger's screen in one scene: the display scaled down at the left, with text
 * panels below and beside it. The panels arrive as finished lines; each is joined under its
 * heading into a single text, and a callback colours it line by line. Vertical positions follow
 * from the number of lines in the panels above, so a longer panel pushes the next one down.
 */
#include "presentation/debugger_view.h"

#include "platform/font_library/glyphel.h"
#include "presentation/cell_picture.h"
#include "presentation/view_text.h"

#include <vector>

namespace {

constexpr std::uint32_t cursorColor = 0xFF40FF40;
constexpr std::uint32_t messageColor = 0xFFFF5050;
constexpr int margin = 16;
constexpr int column = 440;
constexpr int stackColumn = 860;
// The small display: 384 x 192 pixels in either mode.
constexpr int smallDisplayWidth = 384;

// The disassembly's lines, counted from 1 by the font library as the panel's text has them
// (its heading is line 1), that are drawn in their own colours.
struct MarkedLines {
    int cursor;
    int pc;
};

void disassemblyLineColor(const void* context, std::uint32_t* color, std::int32_t line) {
    const auto* marked = static_cast<const MarkedLines*>(context);
    if (line == 1) {
        *color = viewHeadingColor;
    } else if (line == marked->cursor) {
        *color = cursorColor;
    } else if (line == marked->pc) {
        *color = viewPointColor;
    }
}

void headingLineColor(const void*, std::uint32_t* color, std::int32_t line) {
    if (line == 1) {
        *color = viewHeadingColor;
    }
}

GlyphelFont* panelFont(const Renderer& renderer) {
    return renderer.monospaceFont != nullptr ? renderer.monospaceFont : renderer.fonts[0];
}

// The record only points at `text` and at the callback's context, so both must live until the draw
// call returns.
void drawPanel(GlyphelFont* font, const char* heading, const std::vector<std::string>& lines,
               int left, int top, LineColorCallback lineColor = headingLineColor,
               const void* lineColorContext = nullptr) {
    std::string text = heading;
    for (const std::string& line : lines) {
        text += '\n';
        text += line;
    }
    TextDrawRecord record{};
    record.color = viewTextColor;
    record.text = text.c_str();
    record.font = font;
    record.flags = glyphelMenuText;
    record.lineColorCallback = lineColor;
    record.lineColorContext = lineColorContext;
    Glyphel_DrawTextAt(&record, left, top);
}

// Screen pixels between two lines of the panels' face.
int lineHeight() {
    return monospaceFontSize + monospaceFontSize / 3;
}

} // namespace

// The buffer has room for the larger mode; a smaller grid fills only its start. Whether a cell is
// lit is ignored, so a dark display is drawn too.
void drawSmallDisplay(GraphicsDevice* device, const Machine& machine, const Palette& palette,
                      int left, int top, int cell) {
    const CellGrid grid{machine.display, machine.gridColumns(), machine.gridRows()};
    std::uint32_t picture[Machine::displayCells];
    paintCells(grid, palette, profileInfo(machine.profile).xoChip, picture);
    const GraphicsRect whole{left, top, static_cast<int>(grid.columns) * cell,
                             static_cast<int>(grid.rows) * cell};
    graphicsDrawPicture(device, picture, static_cast<int>(grid.columns),
                        static_cast<int>(grid.rows), whole);
}

void drawDebuggerScreen(const Renderer& renderer, const Machine& machine, const Palette& palette,
                        const DebuggerScreen& screen) {
    if (renderer.stopRequested()) {
        return;
    }
    GraphicsDevice* device = renderer.device;
    GlyphelFont* font = panelFont(renderer);
    const DebuggerPanels& panels = screen.panels;
    const int line = lineHeight();
    graphicsBeginScene(device);
    graphicsClear(device);
    // 64 columns give 6 pixels a cell and 128 give 3, so both modes cover the same 384 x 192.
    const int cell = smallDisplayWidth / static_cast<int>(machine.gridColumns());
    drawSmallDisplay(device, machine, palette, margin, margin, cell);

    int y = margin + smallDisplayWidth / 2 + line;
    drawPanel(font, "Registers (* changed since the last stop)", panels.registers, margin, y);
    // The 2 added lines are the panel's heading and a blank line below it.
    y += line * (static_cast<int>(panels.registers.size()) + 2);
    drawPanel(font, "Keys held", {panels.keypad}, margin, y);
    drawPanel(font, "Stack", panels.stack, stackColumn, margin);

    const MarkedLines marked{panels.cursorLine + 2, panels.pcLine + 2};
    y = margin;
    drawPanel(font, "Disassembly (=> PC, B breakpoint)", panels.disassembly, column, y,
              disassemblyLineColor, &marked);
    y += line * (static_cast<int>(panels.disassembly.size()) + 2);
    drawPanel(font, "Memory at I", panels.memory, column, y);
    y += line * (static_cast<int>(panels.memory.size()) + 2);
    if (!screen.message.empty()) {
        drawViewText(screen.message, font, messageColor, column, y);
    }
    // Placed from the bottom edge, four lines above the margin, whatever the panels' lengths.
    drawViewText(screen.keys, font, viewTextColor, margin, backBufferHeight - margin - line * 4);
    graphicsEndScene(device);
    graphicsPresent(device);
}
