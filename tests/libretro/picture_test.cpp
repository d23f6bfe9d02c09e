// The built core driven through its libretro interface, as a front end drives it.

#include "libretro/random_seed.h"
#include "tests/libretro/libretro_frontend.h"
#include "tests/libretro/test_roms.h"
#include "tests/tools/headless/run_headless.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// The "white" scheme's colours by cell value, as the options offer it.
constexpr std::uint32_t whiteScheme[] = {0x000000, 0xFFFFFF, 0x7F7F7F, 0xBFBFBF};

// A picture as tavik-headless --print writes the display: '#' lit and '.' dark, or with two
// planes each cell's value 0-3; '?' for a colour of no cell value.
std::vector<std::string> screenRows(const LibretroFrontend::Frame& frame, bool planes) {
    std::vector<std::string> rows;
    for (unsigned y = 0; y < frame.height; ++y) {
        std::string row;
        for (unsigned x = 0; x < frame.width; ++x) {
            // The top byte is dropped because the scheme's colours are written as 24 bits.
            const std::uint32_t colour = frame.pixels[y * frame.width + x] & 0xFFFFFF;
            // The colour's place in the scheme is the cell's value: 0x7F7F7F is found at index 2
            // and so prints as 2 with planes.
            const auto* found = std::find(std::begin(whiteScheme), std::end(whiteScheme), colour);
            const auto value = static_cast<int>(found - std::begin(whiteScheme));
            if (found == std::end(whiteScheme)) {
                row += '?';
            } else if (planes) {
                row += static_cast<char>('0' + value);
            } else {
                row += value == 1 ? '#' : '.';
            }
        }
        rows.push_back(row);
    }
    return rows;
}

enum class Input { none, keyboard, pad };

// Each case describes one run twice, for the core's options and for the runner's arguments. The
// two profile names must mean the same machine, and inputCode must reach keypadKey, as RETROK_w
// reaches 5, or the pictures differ.
struct PictureCase {
    const char* name;
    std::string romPath; // empty: the key digits rom
    std::string profileOption;
    std::string headlessProfile;
    // Empty leaves the speed to the profile on both sides.
    std::optional<int> speedOption;
    Input input;
    unsigned inputCode; // the RETROK_ key or the RetroPad button
    int keypadKey;      // the keypad key that it holds
    int frames;
    bool planes;
};

// GoogleTest prints a failing case's parameter through this operator, so the message shows the
// name and not the raw bytes.
std::ostream& operator<<(std::ostream& out, const PictureCase& c) {
    return out << c.name;
}

class LibretroPicture : public testing::TestWithParam<PictureCase> {};

// Runs the rom in the core and in the headless runner with the same frames, seed, profile, speed
// and key, then compares the last picture with the printed screen.
TEST_P(LibretroPicture, LastFrameIsTheHeadlessRunnersScreen) {
    const PictureCase& c = GetParam();
    // The runner takes a path, so the built-in rom is written out first. The core is loaded from
    // the same file, so both run the same bytes.
    const std::string romPath =
        c.romPath.empty() ? writeRom("digits.ch8", keyDigitsRom) : c.romPath;

    LibretroFrontend frontend;
    // The white scheme is required: screenRows turns colours back into cell values by that table
    // alone.
    frontend.optionValues = {{"tavik_profile", c.profileOption}, {"tavik_colors", "white"}};
    if (c.speedOption) {
        frontend.optionValues["tavik_instructions_per_frame"] = std::to_string(*c.speedOption);
    }
    ASSERT_TRUE(frontend.load(readRom(romPath)));
    if (c.input == Input::keyboard) {
        // The key goes down once, before the first frame, and is not released.
        frontend.keyboard(c.inputCode, true);
    } else if (c.input == Input::pad) {
        // One bit for each button id: Right, id 7, gives 0x80.
        frontend.padButtons = static_cast<std::uint16_t>(1u << c.inputCode);
    }
    frontend.runFrames(c.frames);
    ASSERT_EQ(frontend.frames.size(), static_cast<std::size_t>(c.frames));

    char seed[16];
    // Programs that draw random numbers show the same picture only if the runner starts from the
    // core's seed.
    std::snprintf(seed, sizeof seed, "%u", libretroRandomSeed);
    std::vector<std::string> arguments = {"--realtime",      "--frames", std::to_string(c.frames),
                                          "--seed",          seed,       "--profile",
                                          c.headlessProfile, "--print"};
    if (c.speedOption) {
        arguments.insert(arguments.end(), {"--ipf", std::to_string(*c.speedOption)});
    }
    if (c.input != Input::none) {
        char key[32];
        // The key is a hex digit, as in 5:1-100000000. The range starts at 1 and ends far above
        // the frame counts used here, to match a key that the core's side holds throughout.
        std::snprintf(key, sizeof key, "%X:1-100000000", static_cast<unsigned>(c.keypadKey));
        arguments.insert(arguments.end(), {"--key", key});
    }
    // The rom's path follows the optional arguments, so it is added last.
    arguments.push_back(romPath);
    const HeadlessRun headless = runHeadless(arguments);
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    std::vector<std::string> expected = splitLines(headless.out);
    // Checked first because pop_back on an empty vector is undefined.
    ASSERT_FALSE(expected.empty());
    expected.pop_back(); // the summary line

    const std::vector<std::string> shown = screenRows(frontend.frames.back(), c.planes);
    // Comparing whole vectors also checks the number of rows and their widths.
    EXPECT_EQ(shown, expected);
    // A picture with nothing lit would match an emulator that never ran.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& row) {
        // Both dark signs are skipped, '.' for one plane and '0' for two, so one lit cell in any
        // row is enough.
        return row.find_first_not_of(".0") != std::string::npos;
    }));
}

// An empty path picks the key digits rom. The cases with the profile on automatic also check which
// profile the core picks, since the runner is given it by name. The case names become part of the
// test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Roms, LibretroPicture,
    testing::Values(
        PictureCase{"Chip8NoKey", "", "chip8", "chip8", {}, Input::none, 0, 0, 20, false},
        PictureCase{
            "Chip8KeyboardW", "", "chip8", "chip8", {}, Input::keyboard, RETROK_w, 0x5, 20, false},
        PictureCase{"Chip8PadRight",
                    "",
                    "chip8",
                    "chip8",
                    {},
                    Input::pad,
                    RETRO_DEVICE_ID_JOYPAD_RIGHT,
                    0x6,
                    20,
                    false},
        PictureCase{"Chip8PadRightTwoPerFrame", "", "chip8", "chip8", 2, Input::pad,
                    RETRO_DEVICE_ID_JOYPAD_RIGHT, 0x6, 25, false},
        PictureCase{
            "SuperChipDemoNoKey", demoRom, "automatic", "tavik", {}, Input::none, 0, 0, 300, false},
        PictureCase{"SuperChipDemoKeyboardQ",
                    demoRom,
                    "automatic",
                    "tavik",
                    {},
                    Input::keyboard,
                    RETROK_q,
                    0x4,
                    300,
                    false},
        PictureCase{
            "XoChipDemoNoKey", xoDemoRom, "automatic", "xochip", {}, Input::none, 0, 0, 90, true},
        PictureCase{"XoChipDemoPadA",
                    xoDemoRom,
                    "automatic",
                    "xochip",
                    {},
                    Input::pad,
                    RETRO_DEVICE_ID_JOYPAD_A,
                    0x5,
                    90,
                    true}),
    [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

} // namespace
