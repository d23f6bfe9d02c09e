// Each profile's digit fonts where its platform kept them: FX29 and FX30 point at the glyph
// bytes of the platform's own font, whichever set the machine holds.
#include "core/rom.h"
#include "tests/core/core_test.h"

#include <string>
#include <vector>

namespace {

class FontTest : public CoreTest {
  protected:
    // Loads a rom of `opcodes` into the machine and runs them all; the `rows` bytes at I.
    std::vector<std::uint8_t> glyphAfter(std::initializer_list<std::uint16_t> opcodes,
                                         std::size_t rows) {
        RomImage image;
        for (const std::uint16_t opcode : opcodes) {
            image.bytes[image.size++] = static_cast<std::uint8_t>(opcode >> 8);
            image.bytes[image.size++] = static_cast<std::uint8_t>(opcode);
        }
        EXPECT_TRUE(machine.replaceRom(image, 1).accepted());
        step(static_cast<int>(opcodes.size()));
        return {machine.memory + machine.I, machine.memory + machine.I + rows};
    }
};

using Bytes = std::vector<std::uint8_t>;

TEST_F(FontTest, EachProfileHasItsPlatformsDigitsWhereItsPlatformKeptThem) {
    struct FontCase {
        Profile profile;
        std::uint16_t load; // 6XNN: the digit into V0
        std::uint16_t font; // F029 or F030
        std::uint32_t address;
        Bytes glyph;
    };
    const FontCase cases[] = {
        // Tavik's own: its small font at 0x000, the same row-doubled at 0x080.
        {Profile::tavik, 0x6001, 0xF029, 0x005, {0x20, 0x60, 0x20, 0x20, 0x70}},
        {Profile::tavik,
         0x6001,
         0xF030,
         0x08A,
         {0x20, 0x20, 0x60, 0x60, 0x20, 0x20, 0x20, 0x20, 0x70, 0x70}},
        // The COSMAC VIP's own small digits.
        {Profile::originalChip8, 0x6001, 0xF029, 0x005, {0x60, 0x20, 0x20, 0x20, 0x70}},
        {Profile::originalChip8, 0x6004, 0xF029, 0x014, {0xA0, 0xA0, 0xF0, 0x20, 0x20}},
        {Profile::originalChip8, 0x600B, 0xF029, 0x037, {0xF0, 0x50, 0x70, 0x50, 0xF0}},
        // SUPER-CHIP 1.1's 8 x 10 digits at 0x050, in every SUPER-CHIP profile.
        {Profile::superChip10,
         0x6001,
         0xF030,
         0x05A,
         {0x18, 0x38, 0x58, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x3C}},
        {Profile::superChip11,
         0x6009,
         0xF030,
         0x0AA,
         {0x3C, 0x7E, 0xC3, 0xC3, 0x7F, 0x3F, 0x03, 0x03, 0x3E, 0x7C}},
        {Profile::superChipModern,
         0x6000,
         0xF030,
         0x050,
         {0x3C, 0x7E, 0xE7, 0xC3, 0xC3, 0xC3, 0xC3, 0xE7, 0x7E, 0x3C}},
        {Profile::superChipModern, 0x6007, 0xF029, 0x023, {0xF0, 0x10, 0x20, 0x40, 0x40}},
        // The modern environment's large font, A-F included.
        {Profile::modernChip8,
         0x600F,
         0xF030,
         0x0E6,
         {0xFF, 0xFF, 0xC0, 0xC0, 0xFF, 0xFF, 0xC0, 0xC0, 0xC0, 0xC0}},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(std::string(profileInfo(c.profile).name) + " " + std::to_string(c.load));
        SetUp();
        machine.setProfile(c.profile);
        EXPECT_EQ(glyphAfter({c.load, c.font}, c.glyph.size()), c.glyph);
        EXPECT_EQ(machine.I, c.address);
    }
}

TEST_F(FontTest, SuperChipHasNoLargeLettersAndTheVipNoLargeDigits) {
    machine.setProfile(Profile::superChip11);
    EXPECT_EQ(glyphAfter({0x600A, 0xF030}, 10), Bytes(10, 0));
    SetUp();
    machine.setProfile(Profile::originalChip8);
    EXPECT_EQ(glyphAfter({0x6008, 0xF030}, 10), Bytes(10, 0));
}

// The set that the rom database names replaces the profile's at once, leaving nothing of it.
TEST_F(FontTest, AnotherFontSetReplacesTheOneInMemory) {
    machine.setProfile(Profile::superChipModern);
    EXPECT_EQ(glyphAfter({0x6001, 0xF030}, 10),
              (Bytes{0x18, 0x38, 0x58, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x3C}));
    machine.useFonts(FontSet::modern);
    EXPECT_EQ(Bytes(machine.memory + 0x05A, machine.memory + 0x064),
              (Bytes{0x18, 0x78, 0x78, 0x18, 0x18, 0x18, 0x18, 0x18, 0xFF, 0xFF}));
    machine.useFonts(FontSet::vip);
    EXPECT_EQ(Bytes(machine.memory + 0x050, machine.memory + 0x120), Bytes(0xD0, 0))
        << "the large digits are gone";
    EXPECT_EQ(machine.memory[0x005], 0x60);
}

} // namespace
