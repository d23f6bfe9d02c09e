/*
 * Checks which folder the rom dialog starts in and how the last one is remembered. Loading a rom
 * passes its path to rememberRomFolder, which stores the folder in the settings file;
 * romStartFolder later reads it back and falls back to the demo rom's folder. The tests read the
 * stored value directly as well, so a fallback cannot pass for a stored folder.
 */
#include "platform/registry/registry.h"
#include "shell/settings/rom_folder.h"
#include "shell/settings/settings_store.h"
#include "tests/support/config_home.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class RomFolderTest : public ConfigHomeTest {
  protected:
    // The bracketed results tell a missing key from a missing value, and neither can equal an
    // absolute path.
    std::string storedFolder() {
        RegistryKey* key = regOpenKey(settingsKey);
        std::string folder = "(no key)";
        if (key != nullptr) {
            if (!regQueryString(key, "Values", "Last rom folder", &folder)) {
                folder = "(no value)";
            }
            regCloseKey(key);
        }
        return folder;
    }
};

TEST_F(RomFolderTest, WithNothingStoredTheDialogStartsWhereTheDemoRomIs) {
    // This test program runs from the build tree: the demo rom is the source tree's.
    const std::string demo = demoRomFolder();
    ASSERT_FALSE(demo.empty());
    EXPECT_TRUE(fs::is_regular_file(fs::path(demo) / "tavik-demo.ch8")) << demo;
    EXPECT_EQ(romStartFolder(), demo);
    EXPECT_FALSE(fs::exists(settingsFile())) << "looking must not create the settings file";
}

TEST_F(RomFolderTest, TheLoadedRomsFolderIsStoredAbsoluteAndStartsTheNextDialog) {
    const fs::path games = fs::path(root) / "games";
    fs::create_directories(games / "more");
    // Seeded with a neighbouring value and another group, to show below that storing the folder
    // keeps both.
    writeFile(settingsFile(), "[Values]\nRegister delay=7\n[Keys]\nUp=Code 1\n");
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process, so it is put back before any check. From
    // games, "more/../pong.ch8" must be stored as games itself, with the ".." resolved.
    fs::current_path(games);
    rememberRomFolder("more/../pong.ch8");
    fs::current_path(before);
    EXPECT_EQ(storedFolder(), games.string());
    EXPECT_EQ(romStartFolder(), games.string());
    const std::string text = readFile(settingsFile());
    EXPECT_NE(text.find("Register delay=7"), std::string::npos) << text;
    EXPECT_NE(text.find("Up=Code 1"), std::string::npos) << text;

    rememberRomFolder((games / "more" / "tetris.ch8").c_str());
    EXPECT_EQ(romStartFolder(), (games / "more").string());
    // A folder that is gone (a removed stick) gives way to the demo rom's.
    fs::remove_all(games);
    EXPECT_EQ(romStartFolder(), demoRomFolder());
}

TEST_F(RomFolderTest, FirstRomCreatesTheSettingsButAnUnreadableFileIsLeftAlone) {
    rememberRomFolder("/roms/pong.ch8");
    EXPECT_EQ(storedFolder(), "/roms");

    const std::string broken = "this is [not a key file\n";
    writeFile(settingsFile(), broken);
    rememberRomFolder("/elsewhere/pong.ch8");
    // The file must match to the byte: nothing is stored rather than overwriting what could not be
    // parsed.
    EXPECT_EQ(readFile(settingsFile()), broken);
}

// An installed program finds the demo rom in share/tavik/roms beside its bin folder, wherever
// the prefix is moved to.
TEST_F(RomFolderTest, InstalledProgramFindsTheDemoRomBesideItsBinFolder) {
    const fs::path prefix = fs::path(root) / "opt" / "tavik";
    fs::create_directories(prefix / "bin");
    writeFile((prefix / "share" / "tavik" / "roms" / "tavik-demo.ch8").string(), "\x12\x00");
    EXPECT_EQ(demoRomFolderFor((prefix / "bin" / "tavik").string()),
              (prefix / "share" / "tavik" / "roms").string());
    // A path with ".." in it must give the same folder, spelled without the detour.
    EXPECT_EQ(demoRomFolderFor((prefix / "bin" / ".." / "bin" / "tavik").string()),
              (prefix / "share" / "tavik" / "roms").string());
}

} // namespace
