// Each rom's own settings on disk: one file per rom under the configuration folder, read back as
// written, a damaged or hostile one read as no choices and left alone until the user confirms.

#include "shell/settings/rom_choices_store.h"
#include "tests/support/config_home.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class RomChoicesStoreTest : public ConfigHomeTest {
  protected:
    const Sha1Digest rom = sha1Of(reinterpret_cast<const std::uint8_t*>("\x12\x00\x60\x01"), 4);
    const Sha1Digest otherRom =
        sha1Of(reinterpret_cast<const std::uint8_t*>("\x12\x00\x60\x02"), 4);
    const RomChoices choices{Timing::realTime, std::optional<std::int32_t>(42),
                             ProfileChoice{.profile = Profile::chip48},
                             CellColors{0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}};
};

TEST_F(RomChoicesStoreTest, TheFileIsNamedByTheRomsSha1UnderTheConfigurationFolder) {
    EXPECT_EQ(romChoicesFile(rom), root + "/Brannick/roms/" + sha1Hex(rom) + ".conf");
    EXPECT_NE(romChoicesFile(rom), romChoicesFile(otherRom));
}

TEST_F(RomChoicesStoreTest, StoredChoicesComeBackForThatRomAloneAndGoWhenForgotten) {
    EXPECT_FALSE(loadRomChoices(rom));
    EXPECT_FALSE(std::filesystem::exists(romChoicesFile(rom)));
    ASSERT_TRUE(storeRomChoices(rom, choices));
    const std::optional<RomChoices> read = loadRomChoices(rom);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == choices);
    EXPECT_FALSE(loadRomChoices(otherRom));
    struct stat status;
    ASSERT_EQ(stat(romChoicesFile(rom).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // A second save replaces the whole: a choice it leaves out does not outlive it.
    const RomChoices fewer{.timing = Timing::classic};
    ASSERT_TRUE(storeRomChoices(rom, fewer));
    ASSERT_TRUE(loadRomChoices(rom));
    EXPECT_TRUE(*loadRomChoices(rom) == fewer);

    ASSERT_TRUE(forgetRomChoices(rom));
    EXPECT_FALSE(std::filesystem::exists(romChoicesFile(rom)));
    EXPECT_FALSE(loadRomChoices(rom));
    EXPECT_TRUE(forgetRomChoices(rom)) << "nothing to remove is no failure";

    ASSERT_TRUE(storeRomChoices(rom, choices));
    ASSERT_TRUE(storeRomChoices(rom, RomChoices{}));
    EXPECT_FALSE(std::filesystem::exists(romChoicesFile(rom))) << "no choice left, no file";
}

// What another program wrote, or a crash left: never a crash, no choices, and the file stays as
// it is until the user confirms new choices, which then keep it aside.
TEST_F(RomChoicesStoreTest, ADamagedFileIsNoChoicesAndIsKeptUntilTheUserConfirms) {
    const std::string file = romChoicesFile(rom);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    const std::string damaged[] = {
        std::string("\x00\xff\xfe[Values\nTiming=Classic", 24),
        "[Values]\nTiming=Sometimes\nProfile=chip9\nInstructions per frame=99999999999\n",
        "[Values]\nPixel color=1\nBackground color=2\n",
        "[Other]\nTiming=Classic\n",
        std::string(200000, '['),
    };
    for (const std::string& text : damaged) {
        writeFile(file, text);
        EXPECT_FALSE(loadRomChoices(rom)) << text.substr(0, 40);
        EXPECT_EQ(readFile(file), text) << "reading leaves the file alone";
    }

    writeFile(file, damaged[0]);
    ASSERT_TRUE(storeRomChoices(rom, choices));
    ASSERT_TRUE(loadRomChoices(rom));
    EXPECT_TRUE(*loadRomChoices(rom) == choices);
    EXPECT_EQ(readFile(file + ".broken"), damaged[0]);

    // Part of a file that reads stands; the rest falls to the settings for all roms.
    writeFile(file, "[Values]\nTiming=Real time\nProfile=chip9\n");
    ASSERT_TRUE(loadRomChoices(rom));
    EXPECT_TRUE(*loadRomChoices(rom) == RomChoices{.timing = Timing::realTime});

    // Not a regular file: read as none, never waited on.
    std::filesystem::remove(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    EXPECT_FALSE(loadRomChoices(rom));
}

} // namespace
