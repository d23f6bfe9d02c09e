// Tavik's own roms: each one that the list beside the database names is found by the SHA-1 of
// its file as it stands under roms/ now, so a rebuilt rom that the build did not take up again
// shows here; the demo of Tavik's own machine stays unknown, and runs as Tavik's machine.
#include "play/rom_database.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::optional<RomInfo> lookUpFile(const std::string& name) {
    const std::vector<std::uint8_t> bytes = readFile(std::string(TAVIK_ROMS_DIR) + "/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    return lookupRom(bytes.data(), bytes.size());
}

TEST(OwnRoms, EveryListedRomIsFoundByItsFileAsItIsNow) {
    const auto programs = nlohmann::json::parse(std::ifstream(TAVIK_OWN_ROMS_LIST));
    ASSERT_FALSE(programs.empty());
    for (const auto& program : programs) {
        for (const auto& [name, rom] : program.at("roms").items()) {
            SCOPED_TRACE(name);
            const auto info = lookUpFile(name);
            ASSERT_TRUE(info) << "its SHA-1 is not the one the build took";
            EXPECT_EQ(info->title, program.at("title").get<std::string>());
            const auto platforms = rom.at("platforms").get<std::vector<std::string>>();
            ASSERT_FALSE(platforms.empty());
            ASSERT_TRUE(info->profile);
            EXPECT_EQ(profileInfo(*info->profile).platformId, platforms.front());
        }
    }
}

TEST(OwnRoms, TheXoChipDemoRunsAsXoChipAndTaviksDemoStaysUnknown) {
    const auto xoDemo = lookUpFile("tavik-xo-demo.ch8");
    ASSERT_TRUE(xoDemo);
    EXPECT_EQ(xoDemo->profile, Profile::xoChip);
    EXPECT_EQ(xoDemo->tickrate, profileInfo(Profile::xoChip).defaultTickrate);
    EXPECT_FALSE(lookUpFile("tavik-demo.ch8"));
}

} // namespace
