// The drawing of the display buffer, read back from the device's back buffer.
#include "core/program.h"
#include "core/settings.h"
#include "presentation/renderer.h"
#include "tests/presentation/doubles.h"
#include "tests/presentation/screen_fixture.h"

#include <SDL.h>
#include <algorithm>
#include <ostream>
#include <string>

namespace {

using RendererTest = ScreenTest;

void setMode(bool hiRes) {
    machine.hiRes = hiRes;
    updateDisplayGeometry();
}

void lightCell(int column, int row, std::uint8_t value = 1) {
    int width = machine.hiRes ? 128 : 64;
    machine.display[row * width + column] = value;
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
    settings.pixelColor = 0xFF12AB34;
    lightCell(c.column, c.row);
    renderFrame();

    auto pixels = backBuffer();
    EXPECT_EQ(colorsIn(pixels, c.x0, c.y0, c.x1, c.y1),
              std::vector<std::uint32_t>{settings.pixelColor});
    // One pixel ring around the square, where it is on screen, stays black.
    if (c.x0 > 0) {
        EXPECT_EQ(colorsIn(pixels, c.x0 - 1, c.y0, c.x0, c.y1), std::vector<std::uint32_t>{black});
    }
    if (c.x1 < backBufferWidth) {
        EXPECT_EQ(colorsIn(pixels, c.x1, c.y0, c.x1 + 1, c.y1), std::vector<std::uint32_t>{black});
    }
    EXPECT_EQ(colorsIn(pixels, c.x0, c.y0 - 1, c.x1, c.y0), std::vector<std::uint32_t>{black});
    EXPECT_EQ(colorsIn(pixels, c.x0, c.y1, c.x1, c.y1 + 1), std::vector<std::uint32_t>{black});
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
    EXPECT_EQ(cellSize, 16u);
    EXPECT_EQ(displayTop, 128.0f);
    setMode(true);
    EXPECT_EQ(cellSize, 8u);
    EXPECT_EQ(displayTop, 128.0f);
}

TEST_F(RendererTest, AllCellsOfTheLargeModeFillTheAreaBetweenBlackBands) {
    setMode(true);
    std::fill(std::begin(machine.display), std::end(machine.display), std::uint8_t{1});
    EXPECT_EQ(buildCellVertices(), 49152u);
    renderFrame();

    auto pixels = backBuffer();
    EXPECT_EQ(colorsIn(pixels, 0, 128, 1024, 640), std::vector<std::uint32_t>{red});
    EXPECT_EQ(colorsIn(pixels, 0, 0, 1024, 128), std::vector<std::uint32_t>{black});
    EXPECT_EQ(colorsIn(pixels, 0, 640, 1024, 768), std::vector<std::uint32_t>{black});
}

TEST_F(RendererTest, SmallModeReadsOnlyItsOwnCells) {
    setMode(false);
    std::fill(std::begin(machine.display), std::end(machine.display), std::uint8_t{1});
    EXPECT_EQ(buildCellVertices(), 2048u * 6);
}

TEST_F(RendererTest, VerticesOfACellComeInTheTwoTriangleOrder) {
    setMode(false);
    settings.pixelColor = 0xFF00FFFF;
    lightCell(2, 1);
    ASSERT_EQ(buildCellVertices(), 6u);
    const float x0 = 32, x1 = 48, y0 = 144, y1 = 160;
    const float expected[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(cellVertices[i].x, expected[i][0]) << i;
        EXPECT_EQ(cellVertices[i].y, expected[i][1]) << i;
        EXPECT_EQ(cellVertices[i].z, 1.0f);
        EXPECT_EQ(cellVertices[i].rhw, 1.0f);
        EXPECT_EQ(cellVertices[i].diffuse, 0xFF00FFFFu);
    }
}

TEST_F(RendererTest, OnlyCellsHoldingExactlyOneAreDrawn) {
    setMode(false);
    const std::uint8_t values[] = {1, 2, 0x80, 0xFF, 1};
    for (int i = 0; i < 5; ++i) {
        lightCell(i, 0, values[i]);
    }
    EXPECT_EQ(buildCellVertices(), 12u);
    renderFrame();
    auto pixels = backBuffer();
    EXPECT_EQ(at(pixels, 8, 136), red);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(at(pixels, i * 16 + 8, 136), black) << "cell holding " << int(values[i]);
    }
    EXPECT_EQ(at(pixels, 4 * 16 + 8, 136), red);
}

TEST_F(RendererTest, AllDarkDisplayLeavesTheLastPictureOnScreen) {
    lightCell(10, 10);
    renderFrame();
    const std::uint64_t shown = graphicsFramesShown(device);
    const auto before = backBuffer();

    lightCell(10, 10, 0);
    renderFrame();
    EXPECT_EQ(graphicsFramesShown(device), shown);
    EXPECT_EQ(backBuffer(), before);
    EXPECT_EQ(at(before, 10 * 16, 128 + 10 * 16), red);
}

TEST_F(RendererTest, NothingIsDrawnWhileStopIsRequested) {
    lightCell(0, 0);
    appState.stopRequested = true;
    const std::uint64_t shown = graphicsFramesShown(device);
    renderFrame();
    EXPECT_EQ(graphicsFramesShown(device), shown);
    EXPECT_EQ(colorsIn(backBuffer(), 0, 0, 1024, 768), std::vector<std::uint32_t>{black});

    appState.stopRequested = false;
    renderFrame();
    EXPECT_EQ(graphicsFramesShown(device), shown + 1);
    EXPECT_EQ(at(backBuffer(), 0, 128), red);
}

TEST_F(RendererTest, ColourAndModeChangesShowAtTheNextFrame) {
    lightCell(0, 0);
    lightCell(1, 0);
    renderFrame();
    settings.pixelColor = 0xFF0000FF;
    EXPECT_EQ(at(backBuffer(), 0, 128), red);
    renderFrame();
    auto pixels = backBuffer();
    EXPECT_EQ(colorsIn(pixels, 0, 128, 32, 144), std::vector<std::uint32_t>{0xFF0000FF});

    // The geometry alone changes nothing on screen; the buffer is not converted.
    setMode(true);
    EXPECT_EQ(backBuffer(), pixels);
    renderFrame();
    pixels = backBuffer();
    EXPECT_EQ(colorsIn(pixels, 0, 128, 16, 136), std::vector<std::uint32_t>{0xFF0000FF});
    EXPECT_EQ(colorsIn(pixels, 16, 128, 32, 144), std::vector<std::uint32_t>{black});
}

TEST(RendererStartTest, WithoutVideoTheStartFailsWithItsMessage) {
    resetSharedState();
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_FALSE(initRenderer());
    EXPECT_EQ(device, nullptr);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_TRUE(boxes.calls[0].ownedByMainWindow);
    EXPECT_EQ(boxes.calls[0].text,
              "Failed to initialize Direct3D!\nAre you sure you're using at least version 9.0?");
    EXPECT_EQ(boxes.calls[0].caption, "Tavik");
    releaseRenderer();
}

} // namespace
