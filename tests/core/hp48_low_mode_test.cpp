// The SUPER-CHIP profiles' 64 x 32 mode: the HP48's interpreters drew it as 2 x 2 cells of the
// 128 x 64 grid (so scrolls move half pixels) and waited for the frame before each sprite; the
// modern profile keeps a grid of its own and scrolls whole pixels of the mode.
#include "core/frame.h"
#include "tests/core/core_test.h"

#include <set>
#include <string>

namespace {

class Hp48LowModeTest : public CoreTest {
  protected:
    std::set<std::uint32_t> litCells() const {
        std::set<std::uint32_t> cells;
        for (std::uint32_t cell = 0; cell < Machine::displayCells; ++cell) {
            if (machine.display[cell] != 0) {
                cells.insert(cell);
            }
        }
        return cells;
    }
};

// The cells of the grid that a pixel (x, y) of the current mode covers, moved by (dx, dy) cells.
std::set<std::uint32_t> pixelCells(const Machine& m, int x, int y, int dx = 0, int dy = 0) {
    const int scale = m.onLargeGrid() && !m.hiRes ? 2 : 1;
    const int width = m.onLargeGrid() ? 128 : 64;
    std::set<std::uint32_t> cells;
    for (int row = 0; row < scale; ++row) {
        for (int column = 0; column < scale; ++column) {
            cells.insert(static_cast<std::uint32_t>((y * scale + row + dy) * width + x * scale +
                                                    column + dx));
        }
    }
    return cells;
}

TEST_F(Hp48LowModeTest, ScrollsMoveAsFarAsEachProfilesMachineDid) {
    struct ScrollCase {
        Profile profile;
        bool hiRes;
        std::uint16_t opcode;
        int dx; // cells of the grid the picture moves
        int dy;
    };
    const ScrollCase cases[] = {
        // The HP48: cells of the 128 x 64 grid in both modes, so half a pixel per row down.
        {Profile::superChip11, false, 0x00C1, 0, 1},
        {Profile::superChip11, false, 0x00C4, 0, 4},
        {Profile::superChip11, false, 0x00FB, 4, 0},
        {Profile::superChip11, false, 0x00FC, -4, 0},
        {Profile::superChip10, false, 0x00C3, 0, 3},
        {Profile::superChip11, true, 0x00C1, 0, 1},
        {Profile::superChip11, true, 0x00FB, 4, 0},
        {Profile::superChip11, true, 0x00FC, -4, 0},
        // The modern profile: whole pixels of the current mode.
        {Profile::superChipModern, false, 0x00C1, 0, 1},
        {Profile::superChipModern, false, 0x00C5, 0, 5},
        {Profile::superChipModern, false, 0x00FB, 4, 0},
        {Profile::superChipModern, false, 0x00FC, -4, 0},
        {Profile::superChipModern, true, 0x00C2, 0, 2},
        {Profile::superChipModern, true, 0x00FB, 4, 0},
        {Profile::superChipModern, true, 0x00FC, -4, 0},
        // Tavik's machine as it always scrolled.
        {Profile::tavik, false, 0x00FB, 2, 0},
        {Profile::tavik, false, 0x00FC, -2, 0},
        {Profile::tavik, false, 0x00C1, 0, 1},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(std::string(profileInfo(c.profile).name) + (c.hiRes ? " high " : " low ") +
                     std::to_string(c.opcode & 0xFF));
        SetUp();
        machine.setProfile(c.profile);
        machine.hiRes = c.hiRes;
        // 6A0A 6B05 A300 DAB1, then the scroll: one pixel drawn at (10, 5).
        machine.memory[0x300] = 0x80;
        place({0x6A0A, 0x6B05, 0xA300, 0xDAB1, c.opcode});
        step(4);
        ASSERT_EQ(litCells(), pixelCells(machine, 10, 5));
        step();
        EXPECT_EQ(litCells(), pixelCells(machine, 10, 5, c.dx, c.dy));
    }
}

TEST_F(Hp48LowModeTest, APixelHalfCoveredAfterAScrollCollides) {
    for (const Profile profile : {Profile::superChip10, Profile::superChip11}) {
        SCOPED_TRACE(profileInfo(profile).name);
        SetUp();
        machine.setProfile(profile);
        machine.memory[0x300] = 0x80;
        // A pixel at (0, 0), scrolled down half a pixel, then drawn at (0, 1): its lower half
        // overlaps the new pixel's upper half.
        place({0xA300, 0xD001, 0x00C1, 0x6101, 0xD011});
        step(5);
        EXPECT_EQ(machine.V[0xF], 1);
        // Rows 1 and 2 of the scrolled pixel, rows 2 and 3 of the new one: row 2 cancels.
        EXPECT_EQ(litCells(), (std::set<std::uint32_t>{128, 129, 384, 385}));
    }
}

TEST_F(Hp48LowModeTest, OnlyTheLegacyProfilesWaitForTheFrameAndOnlyInTheLowMode) {
    struct WaitCase {
        Profile profile;
        bool hiRes;
        bool waits;
    };
    const WaitCase cases[] = {
        {Profile::superChip10, false, true},     {Profile::superChip11, false, true},
        {Profile::superChip11, true, false},     {Profile::superChipModern, false, false},
        {Profile::superChipModern, true, false},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(std::string(profileInfo(c.profile).name) + (c.hiRes ? " high" : " low"));
        SetUp();
        machine.setProfile(c.profile);
        machine.timing = Timing::realTime;
        machine.hiRes = c.hiRes;
        place({0xD001, 0xD001, 0xD001});
        EXPECT_EQ(runFrame(machine, 3), c.waits ? 1 : 3);
    }
}

TEST_F(Hp48LowModeTest, AChangeOfProfileCarriesTheLowModePictureToTheOtherGrid) {
    machine.setProfile(Profile::superChipModern);
    machine.display[5 * 64 + 10] = 1;
    machine.setProfile(Profile::superChip11);
    EXPECT_EQ(litCells(), pixelCells(machine, 10, 5));
    EXPECT_EQ(host.geometryUpdates, 1);
    machine.setProfile(Profile::superChip10);
    EXPECT_EQ(host.geometryUpdates, 1) << "the same grid";
    machine.setProfile(Profile::tavik);
    EXPECT_EQ(litCells(), (std::set<std::uint32_t>{5 * 64 + 10}));
    EXPECT_EQ(host.geometryUpdates, 2);
}

TEST_F(Hp48LowModeTest, TheLargeModeStaysOnItsGridWhateverTheProfile) {
    machine.setProfile(Profile::superChipModern);
    machine.hiRes = true;
    machine.display[63 * 128 + 127] = 1;
    machine.setProfile(Profile::superChip11);
    EXPECT_EQ(litCells(), (std::set<std::uint32_t>{63 * 128 + 127}));
    EXPECT_EQ(host.geometryUpdates, 0);
}

} // namespace
