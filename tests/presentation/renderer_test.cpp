// The drawing of the display buffer, read back from the device's back buffer.
#include "presentation/cell_picture.h"
#include "presentation/debugger_view.h"
#include "presentation/display_frame.h"
#include "presentation/display_geometry.h"
#include "presentation/renderer.h"
#include "presentation/screen.h"
#include "tests/presentation/doubles.h"
#include "tests/presentation/screen_fixture.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <ostream>
#include <random>
#include <string>
#include <tuple>

namespace {

using RendererTest = ScreenTest;

void setMode(bool hiRes) {
    onScreen.machine.hiRes = hiRes;
    updateDisplayGeometry(onScreen.screen.geometry, onScreen.machine.hiRes);
}

// The default background, in which the dark cells of the display area are drawn; the bands
// beside the area stay cleared (black, no alpha).
constexpr std::uint32_t background = defaultBackgroundColor;

void lightCell(int column, int row, std::uint8_t value = 1) {
    int width = onScreen.machine.hiRes ? 128 : 64;
    onScreen.machine.display[row * width + column] = value;
}

struct CellCase {
    bool hiRes;
    int column;
    int row;
    int x0, y0, x1, y1; // the screen rectangle the cell must cover
};

// "HiResCell127x63": the mode and the cell, which name the case in test lists and failures.
std::string caseName(const CellCase& c) {
    return std::string(c.hiRes ? "HiRes" : "LowRes") + "Cell" + std::to_string(c.column) + "x" +
           std::to_string(c.row);
}

void PrintTo(const CellCase& c, std::ostream* out) {
    *out << caseName(c);
}

class CellGeometryTest : public ScreenTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(CellGeometryTest, LitCellCoversItsSquareAndNothingElse) {
    const CellCase& c = GetParam();
    setMode(c.hiRes);
    onScreen.pixelColor = 0xFF12AB34;
    lightCell(c.column, c.row);
    renderFrame(onScreen.screen, onScreen.machine, defaultPalette(onScreen.pixelColor),
                onScreen.surround);

    auto pixels = backBuffer();
    EXPECT_EQ(colorsIn(pixels, c.x0, c.y0, c.x1, c.y1),
              std::vector<std::uint32_t>{onScreen.pixelColor});
    // One pixel ring around the square, where it is on screen, is the background inside the
    // display area and black in the bands above and below it.
    if (c.x0 > 0) {
        EXPECT_EQ(colorsIn(pixels, c.x0 - 1, c.y0, c.x0, c.y1),
                  std::vector<std::uint32_t>{background});
    }
    if (c.x1 < backBufferWidth) {
        EXPECT_EQ(colorsIn(pixels, c.x1, c.y0, c.x1 + 1, c.y1),
                  std::vector<std::uint32_t>{background});
    }
    EXPECT_EQ(colorsIn(pixels, c.x0, c.y0 - 1, c.x1, c.y0),
              std::vector<std::uint32_t>{c.y0 == 128 ? black : background});
    EXPECT_EQ(colorsIn(pixels, c.x0, c.y1, c.x1, c.y1 + 1),
              std::vector<std::uint32_t>{c.y1 == 640 ? black : background});
}

INSTANTIATE_TEST_SUITE_P(BothModes, CellGeometryTest,
                         ::testing::Values(CellCase{false, 0, 0, 0, 128, 16, 144},
                                           CellCase{false, 63, 31, 1008, 624, 1024, 640},
                                           CellCase{false, 5, 3, 80, 176, 96, 192},
                                           CellCase{true, 0, 0, 0, 128, 8, 136},
                                           CellCase{true, 127, 63, 1016, 632, 1024, 640},
                                           CellCase{true, 5, 3, 40, 152, 48, 160}),
                         [](const auto& info) { return caseName(info.param); });

TEST_F(RendererTest, GeometryOfBothModes) {
    setMode(false);
    EXPECT_EQ(onScreen.screen.geometry.cellSize, 16u);
    EXPECT_EQ(onScreen.screen.geometry.top, 128.0f);
    setMode(true);
    EXPECT_EQ(onScreen.screen.geometry.cellSize, 8u);
    EXPECT_EQ(onScreen.screen.geometry.top, 128.0f);
}

// A picture turned a quarter turn either way stands on its side, as tall as the screen, in
// square cells, centred between black bands left and right; half a turn keeps the geometry.
TEST_F(RendererTest, ATurnedPictureFitsTheScreenCentredInSquareCells) {
    const struct {
        int quarterTurns;
        bool hiRes;
        std::uint32_t cell;
        float left;
        float top;
        int columns;
    } cases[] = {
        {1, false, 12, 320, 0, 32}, {3, false, 12, 320, 0, 32}, {3, true, 6, 320, 0, 64},
        {2, false, 16, 0, 128, 64}, {2, true, 8, 0, 128, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.quarterTurns) + (c.hiRes ? " large" : " small"));
        onScreen.screen.geometry.quarterTurns = c.quarterTurns;
        setMode(c.hiRes);
        EXPECT_EQ(onScreen.screen.geometry.cellSize, c.cell);
        EXPECT_EQ(onScreen.screen.geometry.left, c.left);
        EXPECT_EQ(onScreen.screen.geometry.top, c.top);
        std::fill(std::begin(onScreen.machine.display), std::end(onScreen.machine.display),
                  std::uint8_t{0});
        // The top left cell of the machine's display.
        lightCell(0, 0);
        renderFrame(onScreen.screen, onScreen.machine, defaultPalette(onScreen.pixelColor),
                    onScreen.surround);
        const int s = static_cast<int>(c.cell);
        const int rows = (c.hiRes ? 128 * 64 : 64 * 32) / c.columns;
        // Clockwise a quarter turn takes it to the top right, three quarters to the bottom left,
        // half a turn to the bottom right.
        const int column = c.quarterTurns == 3 ? 0 : c.columns - 1;
        const int row = c.quarterTurns == 1 ? 0 : rows - 1;
        const int x = static_cast<int>(c.left) + column * s;
        const int y = static_cast<int>(c.top) + row * s;
        const auto pixels = backBuffer();
        EXPECT_EQ(colorsIn(pixels, x, y, x + s, y + s), std::vector<std::uint32_t>{red});
        // The whole turned area, less that cell, is the background.
        int others = 0;
        for (int py = static_cast<int>(c.top); py < static_cast<int>(c.top) + rows * s; ++py) {
            for (int px = static_cast<int>(c.left); px < static_cast<int>(c.left) + c.columns * s;
                 ++px) {
                const bool inCell = px >= x && px < x + s && py >= y && py < y + s;
                others += !inCell && at(pixels, px, py) != background ? 1 : 0;
            }
        }
        EXPECT_EQ(others, 0);
    }
    // Drawn, the cell stands inside the turned area and nothing lies in the bands.
    onScreen.screen.geometry.quarterTurns = 1;
    setMode(false);
    renderFrame(onScreen.screen, onScreen.machine, defaultPalette(onScreen.pixelColor),
                onScreen.surround);
    const auto pixels = backBuffer();
    EXPECT_EQ(colorsIn(pixels, 692, 0, 704, 12), std::vector<std::uint32_t>{red});
    EXPECT_EQ(colorsIn(pixels, 0, 0, 320, 768), std::vector<std::uint32_t>{black});
    EXPECT_EQ(colorsIn(pixels, 704, 0, 1024, 768), std::vector<std::uint32_t>{black});
    onScreen.screen.geometry.quarterTurns = 0;
    setMode(false);
}

TEST_F(RendererTest, AllCellsOfTheLargeModeFillTheAreaBetweenBlackBands) {
    setMode(true);
    std::fill(std::begin(onScreen.machine.display), std::end(onScreen.machine.display),
              std::uint8_t{1});
    renderFrame(onScreen.screen, onScreen.machine, defaultPalette(onScreen.pixelColor),
                onScreen.surround);

    auto pixels = backBuffer();
    EXPECT_EQ(colorsIn(pixels, 0, 128, 1024, 640), std::vector<std::uint32_t>{red});
    EXPECT_EQ(colorsIn(pixels, 0, 0, 1024, 128), std::vector<std::uint32_t>{black});
    EXPECT_EQ(colorsIn(pixels, 0, 640, 1024, 768), std::vector<std::uint32_t>{black});
}

// The picture of cells, one pixel a cell in the colour of its value: a one-plane machine knows
// the value 1 alone, every other showing the background; two planes know 1, 2 and 3.
TEST(CellPictureTest, EachCellTakesTheColourOfItsValue) {
    const Palette palette = {0xFF101010, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    const std::uint8_t cells[] = {0, 1, 2, 3, 0x80, 0xFF};
    const struct {
        const char* name;
        bool twoPlanes;
        std::array<std::uint32_t, 6> colours;
    } cases[] = {
        {"one plane",
         false,
         {palette[0], palette[1], palette[0], palette[0], palette[0], palette[0]}},
        {"two planes",
         true,
         {palette[0], palette[1], palette[2], palette[3], palette[0], palette[0]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::uint32_t, 6> out{};
        EXPECT_TRUE(paintCells({cells, 3, 2}, palette, c.twoPlanes, out.data()));
        EXPECT_EQ(out, c.colours);
    }
}

TEST(CellPictureTest, OnlyTheValuesOfThePlanesCountAsLit) {
    const Palette palette = defaultPalette(0xFFFF0000);
    const struct {
        std::array<std::uint8_t, 4> cells;
        bool twoPlanes;
        bool lit;
    } cases[] = {
        {{0, 0, 0, 0}, false, false}, {{0, 2, 3, 0x80}, false, false},
        {{0, 0, 0, 1}, false, true},  {{0, 0, 0, 0}, true, false},
        {{0, 0, 2, 0}, true, true},   {{0, 0x80, 0, 3}, true, true},
    };
    for (const auto& c : cases) {
        std::array<std::uint32_t, 4> out{};
        EXPECT_EQ(paintCells({c.cells.data(), 2, 2}, palette, c.twoPlanes, out.data()), c.lit)
            << int(c.cells[0]) << int(c.cells[1]) << int(c.cells[2]) << int(c.cells[3])
            << (c.twoPlanes ? " two planes" : " one plane");
    }
}

TEST_F(RendererTest, SmallModeReadsOnlyItsOwnCells) {
    setMode(false);
    std::fill(std::begin(onScreen.machine.display), std::end(onScreen.machine.display),
              std::uint8_t{1});
    std::fill(std::begin(onScreen.machine.display), std::begin(onScreen.machine.display) + 64,
              std::uint8_t{0});
    static std::uint32_t picture[Machine::displayCells];
    const DisplayPicture painted =
        paintDisplay(onScreen.machine, onScreen.machine.display, defaultPalette(red),
                     onScreen.screen.geometry.quarterTurns, picture);
    EXPECT_EQ(painted.columns, 64);
    EXPECT_EQ(painted.rows, 32);
    EXPECT_TRUE(painted.lit);
    // Row 0 is the first 64 cells of the buffer, dark; the cells past 64 x 32 are never read.
    EXPECT_EQ(std::count(picture, picture + 64, background), 64);
    EXPECT_EQ(std::count(picture + 64, picture + 64 * 32, red), 64 * 31);
}

// The background colour chosen is the colour of the dark cells under every profile, with one
// plane as with two; the bands beside the display area stay black.
TEST_F(RendererTest, DarkCellsShowTheBackgroundColourUnderEveryProfile) {
    const Palette palette = {0xFF204060, 0xFFFF0000, 0xFF0000FF, 0xFFFFFFFF};
    for (Profile profile :
         {Profile::tavik, Profile::originalChip8, Profile::modernChip8, Profile::chip48,
          Profile::superChip10, Profile::superChip11, Profile::superChipModern, Profile::xoChip}) {
        SCOPED_TRACE(static_cast<int>(profile));
        onScreen.machine.setProfile(profile);
        // Some draw the small mode on the large grid.
        updateDisplayGeometry(onScreen.screen.geometry, onScreen.machine.onLargeGrid());
        std::fill(std::begin(onScreen.machine.display), std::end(onScreen.machine.display),
                  std::uint8_t{0});
        onScreen.machine.display[0] = 1;
        renderFrame(onScreen.screen, onScreen.machine, palette, onScreen.surround);
        const auto pixels = backBuffer();
        EXPECT_EQ(at(pixels, 2, 130), palette[1]);
        EXPECT_EQ(colorsIn(pixels, 16, 128, 1024, 640), std::vector<std::uint32_t>{palette[0]});
        EXPECT_EQ(colorsIn(pixels, 0, 0, 1024, 128), std::vector<std::uint32_t>{black});
        EXPECT_EQ(colorsIn(pixels, 0, 640, 1024, 768), std::vector<std::uint32_t>{black});
    }
}

TEST_F(RendererTest, OnlyCellsHoldingExactlyOneAreDrawn) {
    setMode(false);
    const std::uint8_t values[] = {1, 2, 0x80, 0xFF, 1};
    for (int i = 0; i < 5; ++i) {
        lightCell(i, 0, values[i]);
    }
    renderFrame(onScreen.screen, onScreen.machine, defaultPalette(onScreen.pixelColor),
                onScreen.surround);
    auto pixels = backBuffer();
    EXPECT_EQ(at(pixels, 8, 136), red);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(at(pixels, i * 16 + 8, 136), background) << "cell holding " << int(values[i]);
    }
    EXPECT_EQ(at(pixels, 4 * 16 + 8, 136), red);
}

// XO-CHIP's planes: each cell in its index's colour, the background's over the display area
// alone, and one run per colour where colours change along a row.
TEST_F(RendererTest, TwoPlanesShowEachCellInItsPaletteColour) {
    onScreen.machine.setProfile(Profile::xoChip);
    setMode(false);
    const Palette palette = {0xFF101010, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    const std::uint8_t values[] = {1, 1, 2, 3, 3, 0, 2};
    for (int i = 0; i < 7; ++i) {
        lightCell(i, 0, values[i]);
    }
    lightCell(63, 31, 3);
    renderFrame(onScreen.screen, onScreen.machine, palette, onScreen.surround);
    auto pixels = backBuffer();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(at(pixels, i * 16 + 8, 136), palette[values[i]]) << i;
    }
    EXPECT_EQ(at(pixels, 63 * 16 + 8, 128 + 31 * 16 + 8), palette[3]);
    EXPECT_EQ(at(pixels, 500, 400), palette[0]);
    // The letterbox bands above and below the display stay black.
    EXPECT_EQ(at(pixels, 500, 100), black);
    EXPECT_EQ(at(pixels, 500, 700), black);
}

// The debugger's small display stands where it is told, in cells of the given size, in the
// palette's colours; the screen around it is untouched.
TEST_F(RendererTest, SmallDisplayIsPlacedByTheGivenCornerAndCellSize) {
    onScreen.machine.setProfile(Profile::xoChip);
    setMode(false);
    const Palette palette = {0xFF101010, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    lightCell(0, 0, 1);
    lightCell(1, 0, 2);
    lightCell(63, 31, 3);
    graphicsClear(onScreen.screen.renderer.device);
    drawSmallDisplay(onScreen.screen.renderer.device, onScreen.machine, palette, 16, 20, 3);
    const auto pixels = backBuffer();
    graphicsEndFrame(onScreen.screen.renderer.device);
    EXPECT_EQ(colorsIn(pixels, 16, 20, 19, 23), std::vector<std::uint32_t>{palette[1]});
    EXPECT_EQ(colorsIn(pixels, 19, 20, 22, 23), std::vector<std::uint32_t>{palette[2]});
    EXPECT_EQ(colorsIn(pixels, 22, 20, 25, 23), std::vector<std::uint32_t>{palette[0]});
    EXPECT_EQ(colorsIn(pixels, 16 + 63 * 3, 20 + 31 * 3, 16 + 64 * 3, 20 + 32 * 3),
              std::vector<std::uint32_t>{palette[3]});
    EXPECT_EQ(colorsIn(pixels, 0, 0, 1024, 20), std::vector<std::uint32_t>{black});
    EXPECT_EQ(colorsIn(pixels, 16 + 64 * 3, 20, 1024, 120), std::vector<std::uint32_t>{black});
    EXPECT_EQ(colorsIn(pixels, 0, 20 + 32 * 3, 1024, 768), std::vector<std::uint32_t>{black});
}

TEST_F(RendererTest, AllDarkDisplayLeavesTheLastPictureOnScreen) {
    lightCell(10, 10);
    renderFrame(onScreen.screen, onScreen.machine, defaultPalette(onScreen.pixelColor),
                onScreen.surround);
    const std::uint64_t shown = graphicsFramesShown(onScreen.screen.renderer.device);
    const auto before = backBuffer();

    lightCell(10, 10, 0);
    renderFrame(onScreen.screen, onScreen.machine, defaultPalette(onScreen.pixelColor),
                onScreen.surround);
    EXPECT_EQ(graphicsFramesShown(onScreen.screen.renderer.device), shown);
    EXPECT_EQ(backBuffer(), before);
    EXPECT_EQ(at(before, 10 * 16, 128 + 10 * 16), red);
}

TEST_F(RendererTest, NothingIsDrawnWhileStopIsRequested) {
    lightCell(0, 0);
    onScreen.flags.stopRequested = true;
    const std::uint64_t shown = graphicsFramesShown(onScreen.screen.renderer.device);
    renderFrame(onScreen.screen, onScreen.machine, defaultPalette(onScreen.pixelColor),
                onScreen.surround);
    EXPECT_EQ(graphicsFramesShown(onScreen.screen.renderer.device), shown);
    EXPECT_EQ(colorsIn(backBuffer(), 0, 0, 1024, 768), std::vector<std::uint32_t>{black});

    onScreen.flags.stopRequested = false;
    renderFrame(onScreen.screen, onScreen.machine, defaultPalette(onScreen.pixelColor),
                onScreen.surround);
    EXPECT_EQ(graphicsFramesShown(onScreen.screen.renderer.device), shown + 1);
    EXPECT_EQ(at(backBuffer(), 0, 128), red);
}

TEST_F(RendererTest, ColourAndModeChangesShowAtTheNextFrame) {
    lightCell(0, 0);
    lightCell(1, 0);
    renderFrame(onScreen.screen, onScreen.machine, defaultPalette(onScreen.pixelColor),
                onScreen.surround);
    onScreen.pixelColor = 0xFF0000FF;
    EXPECT_EQ(at(backBuffer(), 0, 128), red);
    renderFrame(onScreen.screen, onScreen.machine, defaultPalette(onScreen.pixelColor),
                onScreen.surround);
    auto pixels = backBuffer();
    EXPECT_EQ(colorsIn(pixels, 0, 128, 32, 144), std::vector<std::uint32_t>{0xFF0000FF});

    // The geometry alone changes nothing on screen; the buffer is not converted.
    setMode(true);
    EXPECT_EQ(backBuffer(), pixels);
    renderFrame(onScreen.screen, onScreen.machine, defaultPalette(onScreen.pixelColor),
                onScreen.surround);
    pixels = backBuffer();
    EXPECT_EQ(colorsIn(pixels, 0, 128, 16, 136), std::vector<std::uint32_t>{0xFF0000FF});
    EXPECT_EQ(colorsIn(pixels, 16, 128, 32, 144), std::vector<std::uint32_t>{background});
}

// The picture of a display, pixel for pixel: the cell under each pixel of the display area is
// looked up, lit (exactly 1) in the pixel colour and anything else the background; the bands
// above and below the display area are black.
std::vector<std::uint32_t> expectedPicture(bool hiRes, std::uint32_t colour) {
    const int columns = hiRes ? 128 : 64;
    const int size = hiRes ? 8 : 16;
    const int top = 128, bottom = 640;
    std::vector<std::uint32_t> pixels(backBufferWidth * backBufferHeight, 0x00000000);
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < backBufferWidth; ++x) {
            const bool lit = onScreen.machine.display[(y - top) / size * columns + x / size] == 1;
            pixels[y * backBufferWidth + x] = lit ? colour : background;
        }
    }
    return pixels;
}

// Where two pictures first differ, for the failure message.
std::string firstDifference(const std::vector<std::uint32_t>& got,
                            const std::vector<std::uint32_t>& want) {
    auto [g, w] = std::mismatch(got.begin(), got.end(), want.begin());
    if (g == got.end()) {
        return "none";
    }
    const auto i = g - got.begin();
    char text[96];
    std::snprintf(text, sizeof text, "pixel (%d, %d) is %08X, expected %08X",
                  static_cast<int>(i % backBufferWidth), static_cast<int>(i / backBufferWidth), *g,
                  *w);
    return text;
}

struct Display {
    const char* name;
    std::uint32_t colour;
    // Writes the cells of a display `columns` x `rows` wide into onScreen.machine.display.
    void (*fill)(int columns, int rows);
};

void lightWhere(int columns, int rows, bool (*lit)(int column, int row)) {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            onScreen.machine.display[row * columns + column] = lit(column, row) ? 1 : 0;
        }
    }
}

// Each cell of the whole buffer lit with the given chance, from a fixed seed.
void lightAtRandom(double chance, unsigned seed) {
    std::mt19937 random(seed);
    std::bernoulli_distribution lit(chance);
    for (std::uint8_t& cell : onScreen.machine.display) {
        cell = lit(random) ? 1 : 0;
    }
}

const Display displays[] = {
    {"AllLit", 0xFFFF0000,
     [](int, int) {
         std::fill(std::begin(onScreen.machine.display), std::end(onScreen.machine.display),
                   std::uint8_t{1});
     }},
    {"Sparse", 0xFF12AB34, [](int, int) { lightAtRandom(0.04, 1); }},
    {"Half", 0xFFFFFFFF, [](int, int) { lightAtRandom(0.5, 2); }},
    {"Dense", 0xFF0000FF, [](int, int) { lightAtRandom(0.9, 3); }},
    {"HalfTransparentColour", 0x80123456, [](int, int) { lightAtRandom(0.5, 4); }},
    {"TransparentColour", 0x00FFFFFF, [](int, int) { lightAtRandom(0.5, 5); }},
    {"Border", 0xFFFF0000,
     [](int columns, int rows) {
         lightWhere(columns, rows, [](int column, int row) {
             return column == 0 || row == 0 || column == (onScreen.machine.hiRes ? 127 : 63) ||
                    row == (onScreen.machine.hiRes ? 63 : 31);
         });
     }},
    {"Checkerboard", 0xFF00FF00,
     [](int columns, int rows) {
         lightWhere(columns, rows, [](int column, int row) { return (column + row) % 2 == 0; });
     }},
    {"FirstAndLastCell", 0xFFFF0000,
     [](int columns, int rows) {
         onScreen.machine.display[0] = 1;
         onScreen.machine.display[columns * rows - 1] = 1;
     }},
    {"CellValuesOtherThanOne", 0xFFFF0000,
     [](int, int) {
         std::mt19937 random(6);
         for (std::uint8_t& cell : onScreen.machine.display) {
             cell = static_cast<std::uint8_t>(random() % 4);
         }
     }},
    {"CellsBeyondTheModeLit", 0xFFFF0000,
     [](int columns, int rows) {
         std::fill(std::begin(onScreen.machine.display) + columns * rows,
                   std::end(onScreen.machine.display), std::uint8_t{1});
         onScreen.machine.display[columns + 1] = 1;
     }},
};

class PictureTest : public ScreenTest,
                    public ::testing::WithParamInterface<std::tuple<bool, Display>> {};

TEST_P(PictureTest, BackBufferHoldsExactlyTheLitCellsOnTheBackground) {
    const auto& [hiRes, display] = GetParam();
    setMode(hiRes);
    // Whatever the back buffer held before, the frame replaces all of it.
    const GraphicsRect everything{0, 0, backBufferWidth, backBufferHeight};
    graphicsFillRects(onScreen.screen.renderer.device, &everything, 1, 0xFF808080);
    graphicsPresent(onScreen.screen.renderer.device);

    display.fill(hiRes ? 128 : 64, hiRes ? 64 : 32);
    onScreen.pixelColor = display.colour;
    renderFrame(onScreen.screen, onScreen.machine, defaultPalette(onScreen.pixelColor),
                onScreen.surround);

    const auto got = backBuffer();
    const auto want = expectedPicture(hiRes, display.colour);
    EXPECT_TRUE(got == want) << firstDifference(got, want);
}

INSTANTIATE_TEST_SUITE_P(BothModes, PictureTest,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(displays)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "HiRes" : "LowRes") +
                                    std::get<1>(info.param).name;
                         });

TEST_F(RendererTest, FilledRectanglesAreCutAtTheEdgesOfTheBackBuffer) {
    graphicsClear(onScreen.screen.renderer.device);
    const GraphicsRect rects[] = {
        {-4, -4, 10, 10},      // over the top-left corner
        {1020, 760, 100, 100}, // over the bottom-right corner
        {500, 300, 0, 40},     // empty
        {2000, 10, 10, 10},    // wholly outside
        {-30, 400, 20, 20},    // wholly outside
    };
    graphicsFillRects(onScreen.screen.renderer.device, rects, 5, 0x12345678);
    const auto pixels = backBuffer();
    EXPECT_EQ(colorsIn(pixels, 0, 0, 6, 6), std::vector<std::uint32_t>{0x12345678});
    EXPECT_EQ(colorsIn(pixels, 1020, 760, 1024, 768), std::vector<std::uint32_t>{0x12345678});
    EXPECT_EQ(colorsIn(pixels, 6, 0, 1020, 768), std::vector<std::uint32_t>{black});
    EXPECT_EQ(colorsIn(pixels, 0, 6, 6, 768), std::vector<std::uint32_t>{black});
    EXPECT_EQ(colorsIn(pixels, 1020, 0, 1024, 760), std::vector<std::uint32_t>{black});
    graphicsPresent(onScreen.screen.renderer.device);
}

TEST(RendererStartTest, WithoutVideoTheStartFailsWithItsMessage) {
    resetSharedState();
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_FALSE(startScreen(onScreen.screen, onScreen.flags));
    EXPECT_EQ(onScreen.screen.renderer.device, nullptr);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_TRUE(boxes.calls[0].ownedByMainWindow);
    EXPECT_EQ(boxes.calls[0].text,
              "Failed to initialize Direct3D!\nAre you sure you're using at least version 9.0?");
    EXPECT_EQ(boxes.calls[0].caption, "Tavik");
    stopScreen(onScreen.screen, onScreen.criticalMessage);
}

} // namespace
