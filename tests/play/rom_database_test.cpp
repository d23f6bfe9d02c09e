#include "play/rom_database.h"
#include "tests/play/sha1_text.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

struct DigestCase {
    std::string bytes;
    std::string_view sha1;
};

TEST(RomSha1, MatchesKnownDigests) {
    const DigestCase cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        // 00E0 1200: clear the screen, jump to itself; bytes that no text hash would share.
        {std::string("\x00\xE0\x12\x00", 4), "2cdd5bd3f4e30a4d56d9a8841ffcd5fbc2d0f735"},
        {std::string(1000, 'a'), "291e9a6c66994949b57ba5e650361e98fc36b1ba"},
    };
    for (const DigestCase& c : cases) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        EXPECT_EQ(sha1Of(bytes, c.bytes.size()), sha1FromHex(c.sha1)) << c.sha1;
    }
}

struct KnownRom {
    std::string_view sha1;
    std::string_view title;
    std::optional<Profile> profile;
    std::optional<std::int32_t> tickrate;
};

// Real entries of the bundled database, one for each way a rom's profile and speed are chosen.
TEST(RomDatabase, FindsKnownRoms) {
    const KnownRom roms[] = {
        // Only the VIP and no tick rate of its own: the platform's.
        {"ea9af3c09b0d9e265fcd92bcc5d51a2939fdf27a", "15 Puzzle", Profile::originalChip8, 15},
        {"5370ecf9ae444c71b63dab9b1f9968a4fe67c9dd", "Blinky", Profile::modernChip8, 12},
        {"1bdb4ddaa7049266fa3226851f28855a365cfd12", "Syzygy", Profile::chip48, 30},
        // Its own tick rate wins over SUPER-CHIP 1.1's 30.
        {"627f01b20ce4d33f6df1aa88acb405a3a732bde0", "DVN8", Profile::superChipModern, 20},
        // SUPER-CHIP 1.1 first, XO-CHIP after it; the title's quote survives the table.
        {"d03f27f85a1cf68465e0853cc0c4abee4a94a4e5", "Turnover '77", Profile::superChipModern, 200},
        // Listed before CHIP-48 and the VIP, which are named too.
        {"6363d99ed28b958faa1ff03f3e86724fa498ad47", "KEYPAD TEST", Profile::originalChip8, 15},
        // XO-CHIP only, with a speed of its own.
        {"24ef21009527ee674de44ccb37e37081654883f9", "Alien-Inv8sion", Profile::xoChip, 200000},
        // Native code of the VIP, which Tavik does not run; no speed of its own either.
        {"016345d75eef34448840845a9590d41e6bfdf46a", "Clock Program", std::nullopt, std::nullopt},
        // Lists no platform but the one whose quirks it changes, and a speed of its own.
        {"df5ced9c20d00bf7be7d3361d76f27d0d577abfb", "Horsey Jump", Profile::superChipModern, 20},
    };
    for (const KnownRom& rom : roms) {
        SCOPED_TRACE(rom.sha1);
        const auto info = lookupSha1(sha1FromHex(rom.sha1));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->title, rom.title);
        EXPECT_EQ(info->profile, rom.profile);
        EXPECT_EQ(info->tickrate, rom.tickrate);
    }
}

// A game of the jams with its author's four colours, and the buzzer's and silence's.
TEST(RomDatabase, CarriesTheColoursOfARom) {
    const auto info = lookupSha1(sha1FromHex("11c68038d64a09be549a6c1e50724808914d8991"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, "Octojam 2 Title");
    EXPECT_EQ(
        info->colors,
        (RomColors{4, {0xFFAA4400, 0xFFFFAA00, 0xFFFF6600, 0xFF662200}, 0xFFFFAA00, 0xFF000000}));
    EXPECT_FALSE(lookupSha1(sha1FromHex("24ef21009527ee674de44ccb37e37081654883f9"))->colors);
}

TEST(RomDatabase, KnowsNothingOfOtherRoms) {
    const std::uint8_t rom[] = {0x00, 0xE0, 0x12, 0x00};
    EXPECT_FALSE(lookupRom(rom, sizeof rom));
    EXPECT_FALSE(lookupRom(nullptr, 0));

    // Around the first, a middle and the last entry of the sorted table, and beyond both ends.
    Sha1Digest none{};
    EXPECT_FALSE(lookupSha1(none));
    none.fill(0xFF);
    EXPECT_FALSE(lookupSha1(none));
    for (const std::size_t index :
         {std::size_t{0}, romTable.roms.size() / 2, romTable.roms.size() - 1}) {
        Sha1Digest above = romTable.roms[index].sha1;
        Sha1Digest below = above;
        ++above.back();
        --below.back();
        EXPECT_FALSE(lookupSha1(above)) << index;
        EXPECT_FALSE(lookupSha1(below)) << index;
        EXPECT_TRUE(lookupSha1(romTable.roms[index].sha1)) << index;
    }
}

// Every rom of the JSON files is found, under its program's title and with its own tick rate.
TEST(RomDatabase, HoldsEveryRomOfTheFiles) {
    const std::string folder = TAVIK_ROM_DATABASE_DIR;
    const auto hashes = nlohmann::json::parse(std::ifstream(folder + "/sha1-hashes.json"));
    const auto programs = nlohmann::json::parse(std::ifstream(folder + "/programs.json"));
    ASSERT_EQ(romTable.roms.size(), hashes.size());
    EXPECT_TRUE(
        std::is_sorted(romTable.roms.begin(), romTable.roms.end(),
                       [](const RomRecord& a, const RomRecord& b) { return a.sha1 < b.sha1; }));

    for (const auto& [sha1, index] : hashes.items()) {
        SCOPED_TRACE(sha1);
        const auto& program = programs.at(index.get<std::size_t>());
        const auto& rom = program.at("roms").at(sha1);
        const auto info = lookupSha1(sha1FromHex(sha1));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->title, program.at("title").get<std::string>());
        // A rom that lists no platform runs as one whose quirks it changes.
        auto platforms = rom.at("platforms").get<std::vector<std::string>>();
        const auto quirkyPlatforms = rom.value("quirkyPlatforms", nlohmann::json::object());
        if (platforms.empty()) {
            for (const auto& [platform, quirks] : quirkyPlatforms.items()) {
                platforms.push_back(platform);
            }
        }
        const auto firstRunnable =
            std::find_if(platforms.begin(), platforms.end(), [](const std::string& id) {
                return profileFromPlatformId(id).has_value();
            });
        if (firstRunnable == platforms.end()) {
            EXPECT_FALSE(info->profile);
        } else {
            ASSERT_TRUE(info->profile);
            EXPECT_EQ(profileInfo(*info->profile).platformId, *firstRunnable);
        }
        // The buzzer's and silence's colours, which about a hundred roms name, come along.
        const auto colors = rom.value("colors", nlohmann::json::object());
        for (const auto& [name, kept] :
             {std::pair{"buzzer", &RomColors::buzzer}, std::pair{"silence", &RomColors::silence}}) {
            if (colors.contains(name)) {
                ASSERT_TRUE(info->colors) << name;
                const auto hex = colors.at(name).get<std::string>().substr(1);
                EXPECT_EQ((*info->colors).*kept, 0xFF000000u | std::stoul(hex, nullptr, 16))
                    << name;
            } else if (info->colors) {
                EXPECT_EQ((*info->colors).*kept, 0u) << name;
            }
        }
        if (rom.contains("tickrate")) {
            EXPECT_EQ(info->tickrate, rom.at("tickrate").get<std::int32_t>());
        } else if (info->profile) {
            EXPECT_EQ(info->tickrate, profileInfo(*info->profile).defaultTickrate);
        } else {
            EXPECT_FALSE(info->tickrate);
        }
    }
}

} // namespace
