// What the core tells a front end when a rom is loaded, refused, reset or faults, and the
// options, the memory and the save memory it hands over.

#include "core/none_host.h"
#include "play/play_session.h"
#include "tests/libretro/libretro_frontend.h"
#include "tests/libretro/test_roms.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the play layer says of `rom` under Automatic, as every front end shows it.
std::string playRefusal(const std::vector<std::uint8_t>& rom) {
    NoneHost host;
    PlaySession session(host);
    return session.open(rom.data(), rom.size(), "rom", PlaySettings{}, 0);
}

struct RefusalCase {
    const char* name;
    std::vector<std::uint8_t> rom;
    unsigned messageVersion;
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c) {
    return out << c.name;
}

class LibretroRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(LibretroRefusal, ARefusedRomIsNotLoadedAndTheFrontEndIsToldWhy) {
    const RefusalCase& c = GetParam();
    LibretroFrontend frontend({.messageVersion = c.messageVersion});
    EXPECT_FALSE(frontend.load(c.rom));
    const std::string expected = playRefusal(c.rom);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(frontend.messages.size(), 1u);
    EXPECT_EQ(frontend.messages[0].text, expected);
    // The extended message call where the front end has it, else the plain one.
    EXPECT_EQ(frontend.messages[0].extended, c.messageVersion >= 1);
    EXPECT_NE(std::find_if(frontend.logLines.begin(), frontend.logLines.end(),
                           [&](const std::string& line) {
                               return line.find(expected) != std::string::npos;
                           }),
              frontend.logLines.end());
}

INSTANTIATE_TEST_SUITE_P(
    Roms, LibretroRefusal,
    testing::Values(RefusalCase{"Empty", {}, 1}, RefusalCase{"EmptyPlainMessage", {}, 0},
                    RefusalCase{"MarkedAsNoRom", {'*', '*', 0x12, 0x00}, 1},
                    RefusalCase{"MarkedAsNoRomPlainMessage", {'*', '*', 0x12, 0x00}, 0},
                    // One byte more than XO-CHIP's 64 KiB hold from 0x200 on.
                    RefusalCase{"LargerThanAnyMachine",
                                std::vector<std::uint8_t>(0x10000 - 0x200 + 1, 0x12), 1}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The .info file's "key = "value"" lines.
std::string infoValue(const std::string& key) {
    std::ifstream file(TAVIK_LIBRETRO_INFO);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(key + " = \"", 0) == 0) {
            return line.substr(key.size() + 4, line.size() - key.size() - 5);
        }
    }
    return "(missing)";
}

TEST(LibretroInfo, TheInfoFileSaysWhatTheCoreReports) {
    LibretroFrontend frontend;
    retro_system_info info{};
    frontend.getSystemInfo(&info);
    EXPECT_STREQ(info.library_name, "Tavik");
    EXPECT_EQ(infoValue("corename"), info.library_name);
    EXPECT_EQ(infoValue("display_version"), info.library_version);
    EXPECT_EQ(infoValue("supported_extensions"), info.valid_extensions);
    EXPECT_EQ(infoValue("needs_fullpath"), info.need_fullpath ? "true" : "false");
    EXPECT_EQ(infoValue("systemid"), "chip_8");
    EXPECT_EQ(infoValue("supports_no_game"), "false");
    EXPECT_EQ(infoValue("savestate"), "true");
    EXPECT_EQ(frontend.apiVersion(), static_cast<unsigned>(RETRO_API_VERSION));
}

struct OptionsCase {
    const char* name;
    unsigned coreOptionsVersion;
};

std::ostream& operator<<(std::ostream& out, const OptionsCase& c) {
    return out << c.name;
}

class LibretroOptions : public testing::TestWithParam<OptionsCase> {};

TEST_P(LibretroOptions, EveryOptionIsDeclaredWithAutomaticOrItsDefaultFirst) {
    LibretroFrontend frontend({.coreOptionsVersion = GetParam().coreOptionsVersion});
    const bool v2 = GetParam().coreOptionsVersion >= 2;
    EXPECT_EQ(frontend.optionsV2, v2);
    ASSERT_EQ(frontend.options.size(), 5u);
    const LibretroFrontend::Option& profile = frontend.options[0];
    EXPECT_EQ(profile.key, "tavik_profile");
    EXPECT_EQ(profile.defaultValue, "automatic");
    // Automatic and every profile, by the names the command line takes.
    ASSERT_EQ(profile.values.size(), std::size(profiles) + 1);
    for (const ProfileInfo& info : profiles) {
        EXPECT_NE(std::find(profile.values.begin(), profile.values.end(), info.name),
                  profile.values.end())
            << info.name;
    }
    EXPECT_EQ(frontend.options[1].key, "tavik_instructions_per_frame");
    EXPECT_EQ(frontend.options[1].defaultValue, "automatic");
    EXPECT_EQ(frontend.options[2].key, "tavik_colors");
    EXPECT_EQ(frontend.options[3].key, "tavik_reduce_flicker");
    EXPECT_EQ(frontend.options[3].defaultValue, "disabled");
    EXPECT_EQ(frontend.options[3].values,
              (std::vector<std::string>{"disabled", "enabled", "fade"}));
    EXPECT_EQ(frontend.options[4].key, "tavik_buzzer_colour");
    EXPECT_EQ(frontend.options[4].defaultValue, "disabled");
    EXPECT_EQ(frontend.options[4].values, (std::vector<std::string>{"disabled", "enabled"}));
    if (v2) {
        EXPECT_EQ(frontend.categories, (std::vector<std::string>{"machine", "picture"}));
        for (const LibretroFrontend::Option& option : frontend.options) {
            EXPECT_NE(
                std::find(frontend.categories.begin(), frontend.categories.end(), option.category),
                frontend.categories.end())
                << option.key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Interfaces, LibretroOptions,
                         testing::Values(OptionsCase{"Version2", 2}, OptionsCase{"Plain", 0}),
                         [](const testing::TestParamInfo<OptionsCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(LibretroProfileOption, TakesEffectAtTheNextResetAndTheMemoryFollows) {
    LibretroFrontend frontend;
    ASSERT_TRUE(frontend.load(readRom(xoDemoRom))); // Automatic: XO-CHIP, the database says
    EXPECT_EQ(frontend.memorySize(RETRO_MEMORY_SYSTEM_RAM), 0x10000u);
    frontend.setOption("tavik_profile", "chip8");
    frontend.runFrames(2);
    EXPECT_EQ(frontend.memorySize(RETRO_MEMORY_SYSTEM_RAM), 0x10000u);
    EXPECT_EQ(frontend.messages.size(), 1u); // the player is told it waits for the restart
    frontend.setOption("tavik_colors", "green");
    frontend.run();
    EXPECT_EQ(frontend.messages.size(), 1u); // another option's change says nothing
    frontend.reset();
    EXPECT_EQ(frontend.memorySize(RETRO_MEMORY_SYSTEM_RAM), 0x1000u);
    ASSERT_EQ(frontend.memoryMap.size(), 1u);
    EXPECT_EQ(frontend.memoryMap[0].len, 0x1000u);
    EXPECT_EQ(frontend.memoryMap[0].ptr, frontend.memoryData(RETRO_MEMORY_SYSTEM_RAM));
}

TEST(LibretroMemory, TheSystemMemoryHoldsTheRomAtItsAddress) {
    LibretroFrontend frontend;
    frontend.optionValues = {{"tavik_profile", "chip8"}};
    ASSERT_TRUE(frontend.load(keyDigitsRom));
    const auto* memory =
        static_cast<const std::uint8_t*>(frontend.memoryData(RETRO_MEMORY_SYSTEM_RAM));
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(std::equal(keyDigitsRom.begin(), keyDigitsRom.end(), memory + 0x200));
    ASSERT_EQ(frontend.memoryMap.size(), 1u);
    EXPECT_EQ(frontend.memoryMap[0].ptr, memory);
    EXPECT_EQ(frontend.memoryMap[0].start, 0u);
    EXPECT_EQ(frontend.memoryMap[0].len, frontend.memorySize(RETRO_MEMORY_SYSTEM_RAM));
}

// Two roms of CHIP-48, whose flag registers outlast a run: one draws the digit of flag
// register 0, the other the same digit loaded directly.
std::vector<std::uint8_t> digitRom(bool fromFlags, std::uint8_t digit) {
    return {fromFlags ? std::uint8_t{0xF0} : std::uint8_t{0x60},
            fromFlags ? std::uint8_t{0x85} : digit, // v0 = flag 0, or the digit
            0xF0,
            0x29, // i = the digit of v0
            0x61,
            0x04, // v1 = 4
            0xD1,
            0x15, // draw it at (4, 4)
            0x12,
            0x08}; // wait here
}

TEST(LibretroSaveMemory, TheFlagRegistersComeFromAndGoToTheSaveMemory) {
    LibretroFrontend::Frame direct;
    {
        LibretroFrontend frontend;
        frontend.optionValues = {{"tavik_profile", "chip48"}};
        ASSERT_TRUE(frontend.load(digitRom(false, 7)));
        frontend.runFrames(3);
        direct = frontend.frames.back();
    }
    {
        LibretroFrontend frontend;
        frontend.optionValues = {{"tavik_profile", "chip48"}};
        ASSERT_TRUE(frontend.load(digitRom(true, 0)));
        ASSERT_EQ(frontend.memorySize(RETRO_MEMORY_SAVE_RAM), 16u);
        // The front end reads its save file into the memory after the load, before the first
        // run.
        auto* saved = static_cast<std::uint8_t*>(frontend.memoryData(RETRO_MEMORY_SAVE_RAM));
        saved[0] = 7;
        frontend.runFrames(3);
        EXPECT_EQ(frontend.frames.back(), direct);
    }

    // FX75 writes them: the save memory holds what the rom stored.
    LibretroFrontend writer;
    writer.optionValues = {{"tavik_profile", "chip48"}};
    ASSERT_TRUE(writer.load({0x60, 0x09, 0x61, 0x2A, 0xF1, 0x75, 0x12, 0x06}));
    writer.run();
    const auto* written =
        static_cast<const std::uint8_t*>(writer.memoryData(RETRO_MEMORY_SAVE_RAM));
    EXPECT_EQ(written[0], 9);
    EXPECT_EQ(written[1], 0x2A);
}

TEST(LibretroSaveMemory, TheFlagRegistersOutlastAReset) {
    LibretroFrontend::Frame nine;
    {
        LibretroFrontend frontend;
        frontend.optionValues = {{"tavik_profile", "chip48"}};
        ASSERT_TRUE(frontend.load(digitRom(false, 9)));
        frontend.runFrames(3);
        nine = frontend.frames.back();
    }
    LibretroFrontend frontend;
    frontend.optionValues = {{"tavik_profile", "chip48"}};
    // Draws the digit of flag register 0, then stores 9 there.
    ASSERT_TRUE(frontend.load(
        {0xF0, 0x85, 0xF0, 0x29, 0x61, 0x04, 0xD1, 0x15, 0x60, 0x09, 0xF0, 0x75, 0x12, 0x0C}));
    frontend.runFrames(3);
    EXPECT_NE(frontend.frames.back(), nine); // a 0 the first time
    frontend.reset();
    frontend.runFrames(3);
    EXPECT_EQ(frontend.frames.back(), nine);
    EXPECT_EQ(static_cast<const std::uint8_t*>(frontend.memoryData(RETRO_MEMORY_SAVE_RAM))[0], 9);
}

TEST(LibretroSaveMemory, AStateLoadedBeforeTheFirstFrameBringsItsOwnFlagRegisters) {
    // Draws the digit of flag register 0 anew in every frame.
    const std::vector<std::uint8_t> rom = {0x00, 0xE0, 0xF0, 0x85, 0xF0, 0x29,
                                           0x61, 0x04, 0xD1, 0x15, 0x12, 0x00};
    std::vector<std::uint8_t> stateOfThree;
    LibretroFrontend::Frame three;
    {
        LibretroFrontend frontend;
        frontend.optionValues = {{"tavik_profile", "chip8"}};
        ASSERT_TRUE(frontend.load(rom));
        static_cast<std::uint8_t*>(frontend.memoryData(RETRO_MEMORY_SAVE_RAM))[0] = 3;
        frontend.runFrames(4);
        three = frontend.frames.back();
        stateOfThree = frontend.saveState();
    }
    LibretroFrontend frontend;
    frontend.optionValues = {{"tavik_profile", "chip8"}};
    ASSERT_TRUE(frontend.load(rom));
    auto* saved = static_cast<std::uint8_t*>(frontend.memoryData(RETRO_MEMORY_SAVE_RAM));
    saved[0] = 7; // the save file, read before the state is loaded
    ASSERT_TRUE(frontend.loadState(stateOfThree));
    frontend.runFrames(4);
    EXPECT_EQ(frontend.frames.back(), three);
    EXPECT_EQ(saved[0], 3);
}

TEST(LibretroProfileOption, AProfileTooSmallForTheRomIsRefusedAtTheResetAndTheRomRestarts) {
    LibretroFrontend frontend;
    // An unknown rom that only XO-CHIP's memory holds: a wait at its start, then filler.
    std::vector<std::uint8_t> rom(0x1000, 0x00);
    rom[0] = 0x12;
    rom[1] = 0x00;
    ASSERT_TRUE(frontend.load(rom));
    ASSERT_EQ(frontend.memorySize(RETRO_MEMORY_SYSTEM_RAM), 0x10000u);
    frontend.setOption("tavik_profile", "chip8");
    frontend.run();
    frontend.messages.clear(); // that the profile waits for the restart
    frontend.reset();
    ASSERT_EQ(frontend.messages.size(), 1u);
    NoneHost host;
    PlaySession chip8(host);
    PlaySettings settings;
    settings.profile = {.automatic = false, .profile = Profile::originalChip8};
    EXPECT_EQ(frontend.messages[0].text, chip8.open(rom.data(), rom.size(), "rom", settings, 0));
    EXPECT_EQ(frontend.memorySize(RETRO_MEMORY_SYSTEM_RAM), 0x10000u);
    frontend.runFrames(2);
    EXPECT_EQ(frontend.messages.size(), 1u); // it runs on, without a fault
}

TEST(LibretroFault, TheFaultIsToldOnceThePictureHeldAndAResetRunsTheRomAgain) {
    LibretroFrontend frontend;
    frontend.optionValues = {{"tavik_profile", "chip8"}};
    // Draws a digit, then returns with nothing on the stack.
    ASSERT_TRUE(frontend.load({0x60, 0x05, 0xF0, 0x29, 0xD0, 0x05, 0x00, 0xEE}));
    frontend.runFrames(5);
    ASSERT_EQ(frontend.messages.size(), 1u);
    EXPECT_FALSE(frontend.messages[0].text.empty());
    EXPECT_EQ(frontend.messages[0].text.find("Press any key"), std::string::npos);
    const LibretroFrontend::Frame held = frontend.frames.back();
    // The digit stands on the dark screen: not every pixel is the corner's.
    EXPECT_NE(std::find_if(held.pixels.begin(), held.pixels.end(),
                           [&](std::uint32_t pixel) { return pixel != held.pixels[0]; }),
              held.pixels.end());
    frontend.runFrames(30);
    EXPECT_EQ(frontend.messages.size(), 1u);
    EXPECT_EQ(frontend.frames.back(), held);

    frontend.reset();
    frontend.run(); // the digit again, the fault not yet
    EXPECT_EQ(frontend.messages.size(), 1u);
    frontend.runFrames(4);
    EXPECT_EQ(frontend.messages.size(), 2u);
}

TEST(LibretroFault, AStateFromBeforeTheFaultRunsOnAndTellsTheFaultWhenItComesAgain) {
    LibretroFrontend frontend;
    frontend.optionValues = {{"tavik_profile", "chip8"}};
    ASSERT_TRUE(frontend.load({0x60, 0x05, 0xF0, 0x29, 0xD0, 0x05, 0x00, 0xEE}));
    const std::vector<std::uint8_t> beforeTheFault = frontend.saveState();
    frontend.runFrames(5);
    ASSERT_EQ(frontend.messages.size(), 1u);
    const LibretroFrontend::Frame firstFrame = frontend.frames.front();

    // As rewind gives back a state from before the fault.
    ASSERT_TRUE(frontend.loadState(beforeTheFault));
    frontend.run(); // the digit, the fault not yet
    EXPECT_EQ(frontend.frames.back(), firstFrame);
    EXPECT_EQ(frontend.messages.size(), 1u);
    frontend.runFrames(2);
    EXPECT_EQ(frontend.messages.size(), 2u);
}

TEST(LibretroGeometry, AModeChangeSetsTheGeometryOfOnePixelACell) {
    LibretroFrontend frontend;
    ASSERT_TRUE(frontend.load(readRom(demoRom)));
    retro_system_av_info av{};
    frontend.getAvInfo(&av);
    EXPECT_EQ(av.geometry.base_width, 64u);
    EXPECT_EQ(av.geometry.base_height, 32u);
    EXPECT_EQ(av.timing.fps, 60.0);
    EXPECT_EQ(frontend.pixelFormat, RETRO_PIXEL_FORMAT_XRGB8888);
    EXPECT_EQ(frontend.rotations, std::vector<unsigned>{0});
    frontend.runFrames(30);
    ASSERT_EQ(frontend.geometries.size(), 1u);
    EXPECT_EQ(frontend.geometries[0].base_width, 128u);
    EXPECT_EQ(frontend.geometries[0].base_height, 64u);
    EXPECT_EQ(frontend.frames.back().width, 128u);
    EXPECT_EQ(frontend.frames.back().height, 64u);
    frontend.getAvInfo(&av);
    EXPECT_EQ(av.geometry.base_width, 128u);
    EXPECT_GE(av.geometry.max_width, 128u);
}

} // namespace
