#include "core/profile.h"

#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

using nlohmann::json;

json readDatabaseFile(const char* name) {
    return json::parse(std::ifstream(std::string(TAVIK_ROM_DATABASE_DIR) + "/" + name));
}

TEST(Profiles, NamesRoundTripAndAreDistinct) {
    std::set<std::string_view> names;
    std::set<std::string_view> displayNames;
    for (const ProfileInfo& info : profiles) {
        SCOPED_TRACE(info.name);
        EXPECT_EQ(profileFromName(info.name), info.profile);
        EXPECT_EQ(&profileInfo(info.profile), &info);
        EXPECT_TRUE(names.insert(info.name).second);
        EXPECT_TRUE(displayNames.insert(info.displayName).second);
        EXPECT_FALSE(info.displayName.empty());
        for (const char c : info.name) {
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) ||
                        std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.')
                << c;
        }
    }
    EXPECT_EQ(profileFromName("tavik"), Profile::tavik);
    for (const char* unknown : {"", "Tavik", "TAVIK", "schip", "xo-chip", "chip8 ", "auto"}) {
        EXPECT_FALSE(profileFromName(unknown)) << '"' << unknown << '"';
    }
}

TEST(Profiles, TavikIsTheDefaultAndTheOnlyOneWithoutAPlatform) {
    EXPECT_EQ(defaultProfile, Profile::tavik);
    for (const ProfileInfo& info : profiles) {
        EXPECT_EQ(info.platformId.empty(), info.profile == Profile::tavik) << info.name;
        EXPECT_GT(info.defaultTickrate, 0) << info.name;
    }
    EXPECT_FALSE(profileFromPlatformId(""));
}

// The two behaviours the database does not describe: the old interpreters all wrote the result
// before the flag and finished FX0A on the key's release; Tavik's machine does neither.
TEST(Profiles, FlagOrderAndKeyReleaseSetApartTavik) {
    for (const ProfileInfo& info : profiles) {
        SCOPED_TRACE(info.name);
        EXPECT_EQ(info.quirks.resultBeforeFlag, info.profile != Profile::tavik);
        EXPECT_EQ(info.quirks.keyWaitsForRelease, info.profile != Profile::tavik);
        EXPECT_EQ(info.quirks.spriteEdges == SpriteEdges::spillIntoNextRow,
                  info.profile == Profile::tavik);
    }
}

bool quirkOf(const json& platformQuirks, const json& quirkDefaults, const std::string& id) {
    return platformQuirks.value(id, quirkDefaults.at(id).get<bool>());
}

// Each variant's quirks and speed are the ones its platform has in platforms.json, where a
// quirk left out takes its default from quirks.json. A platform or quirk added to the database
// must be taken into a profile or named here as one Tavik cannot run.
TEST(Profiles, MatchTheDatabasePlatforms) {
    json quirkDefaults;
    for (const json& quirk : readDatabaseFile("quirks.json")) {
        quirkDefaults[quirk.at("id").get<std::string>()] = quirk.at("default");
    }
    const std::set<std::string> knownQuirks = {
        "shift", "memoryIncrementByX", "memoryLeaveIUnchanged", "wrap", "jump", "vblank", "logic"};
    std::set<std::string> listedQuirks;
    for (const auto& [id, value] : quirkDefaults.items()) {
        listedQuirks.insert(id);
    }
    EXPECT_EQ(listedQuirks, knownQuirks);

    const std::set<std::string> notRunnable = {"hybridVIP", "chip8x", "megachip8"};
    std::set<Profile> matched;
    for (const json& platform : readDatabaseFile("platforms.json")) {
        const auto id = platform.at("id").get<std::string>();
        SCOPED_TRACE(id);
        EXPECT_NE(profileFromPlatformId(id).has_value(), notRunnable.count(id) == 1);
        // Every profile of the platform, the legacy ones that Automatic passes over included.
        for (const ProfileInfo& info : profiles) {
            if (info.platformId != id) {
                continue;
            }
            SCOPED_TRACE(info.name);
            matched.insert(info.profile);
            const json& quirks = platform.at("quirks");
            for (const auto& [quirk, value] : quirks.items()) {
                EXPECT_EQ(knownQuirks.count(quirk), 1u) << quirk;
            }
            EXPECT_EQ(info.defaultTickrate, platform.at("defaultTickrate").get<std::int32_t>());
            EXPECT_EQ(info.quirks.shift, quirkOf(quirks, quirkDefaults, "shift"));
            EXPECT_EQ(info.quirks.memoryIncrementByX,
                      quirkOf(quirks, quirkDefaults, "memoryIncrementByX"));
            EXPECT_EQ(info.quirks.memoryLeaveIUnchanged,
                      quirkOf(quirks, quirkDefaults, "memoryLeaveIUnchanged"));
            EXPECT_EQ(info.quirks.spriteEdges, quirkOf(quirks, quirkDefaults, "wrap")
                                                   ? SpriteEdges::wrap
                                                   : SpriteEdges::clip);
            EXPECT_EQ(info.quirks.jump, quirkOf(quirks, quirkDefaults, "jump"));
            EXPECT_EQ(info.quirks.vblank, quirkOf(quirks, quirkDefaults, "vblank"));
            EXPECT_EQ(info.quirks.logic, quirkOf(quirks, quirkDefaults, "logic"));
        }
    }
    // Every variant profile stands for a platform of the file.
    EXPECT_EQ(matched.size(), std::size(profiles) - 1);
}

// Automatic runs SUPER-CHIP's games as their authors tested them; the HP48's own interpreters
// stay the user's choice.
TEST(Profiles, AutomaticRunsSuperChipAsTheModernProfile) {
    EXPECT_EQ(profileFromPlatformId("superchip"), Profile::superChipModern);
    EXPECT_EQ(profileFromPlatformId("superchip1"), Profile::superChip10);
    EXPECT_EQ(profileInfo(Profile::superChip11).platformId, "superchip");
}

} // namespace
