/*
 * Checks the registry calls against real files: a key path names a .conf file under the config
 * home, and values are kept there as text in named groups. The fixture supplies the folder and the
 * helpers that read and write files directly. Where a stored value matters, a key is closed and
 * opened again before reading, so that the result has been through the file. The later tests cover
 * two handles open at once and files that cannot be parsed, created or written.
 */
#include "platform/registry/registry.h"
#include "tests/options/config_home.h"

#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* keyPath = "Software\\Brannick\\Tavik";

using RegistryTest = ConfigHomeTest;

// The leading "Software" is dropped, the middle parts become directories and the last part becomes
// the file name with ".conf" added.
TEST_F(RegistryTest, KeyPathMapsToAFileUnderTheConfigHome) {
    EXPECT_EQ(regKeyFilePath(keyPath), settingsFile());
    EXPECT_EQ(regKeyFilePath("Software\\Org\\Sub\\App"), root + "/Org/Sub/App.conf");
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(regKeyFilePath(keyPath), "/home/someone/.config/Brannick/Tavik.conf");
    // A relative XDG_CONFIG_HOME counts as unset, so the path still falls back to .config under
    // HOME.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(regKeyFilePath(keyPath), "/home/someone/.config/Brannick/Tavik.conf");
    setenv("HOME", home.c_str(), 1);
}

TEST_F(RegistryTest, MissingKeyIsCreatedWithItsDirectoryOnlyOnRequest) {
    // Opening must leave the disk untouched: not even the parent directory may appear.
    EXPECT_EQ(regOpenKey(keyPath), nullptr);
    EXPECT_FALSE(std::filesystem::exists(root + "/Brannick"));

    RegistryKey* key = regCreateKey(keyPath);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(settingsFile()));
    std::uint32_t value = 0;
    // A new key holds no values, so the read fails until one is set.
    EXPECT_FALSE(regQueryDword(key, "Register delay", &value));
    EXPECT_TRUE(regSetDword(key, "Register delay", 33));
    regCloseKey(key);

    // A fresh handle shows that the 33 reached the file and was not just held by the first one.
    key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(regQueryDword(key, "Register delay", &value));
    EXPECT_EQ(value, 33u);
    regCloseKey(key);
}

TEST_F(RegistryTest, DwordTextsThatDoNotFitAreFailedReads) {
    struct Case {
        const char* text;
        bool readable;
        std::uint32_t value;
    };
    // Accepted texts run from -2147483648 to 4294967295. Negative ones wrap to 32 bits: -5 becomes
    // 4294967296 - 5, which is 0xFFFFFFFB. Spaces around a number and a 0x prefix are fine, but
    // trailing letters or an empty text fail the read.
    const Case cases[] = {
        {"20", true, 20},
        {" 7 ", true, 7},
        {"4294901760", true, 0xFFFF0000},
        {"0xff00ff00", true, 0xFF00FF00},
        {"-5", true, 0xFFFFFFFB},
        {"-2147483648", true, 0x80000000},
        {"4294967295", true, 0xFFFFFFFF},
        {"4294967296", false, 0},
        {"-2147483649", false, 0},
        {"12abc", false, 0},
        {"", false, 0},
        {"red", false, 0},
    };
    for (const Case& c : cases) {
        writeFile(settingsFile(), std::string("[Values]\nRegister delay=") + c.text + "\n");
        RegistryKey* key = regOpenKey(keyPath);
        ASSERT_NE(key, nullptr) << c.text;
        std::uint32_t value = 0;
        EXPECT_EQ(regQueryDword(key, "Register delay", &value), c.readable) << c.text;
        if (c.readable) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        regCloseKey(key);
    }
}

TEST_F(RegistryTest, WritesKeepOtherGroupsAndComments) {
    // The comment and the "Key map" group stand for content this write does not concern;
    // 4278255360 is 0xFF00FF00, above the signed 32-bit range.
    writeFile(settingsFile(), "# kept by hand\n[Key map]\nUp=82\nDown=81\n\n[Values]\nPixel "
                              "color=4278255360\n");
    RegistryKey* key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(regSetDword(key, "Register delay", 0xFFFFFFFF));
    regCloseKey(key);

    std::string text = readFile(settingsFile());
    EXPECT_NE(text.find("# kept by hand"), std::string::npos);
    key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr);
    std::string entry;
    EXPECT_TRUE(regQueryString(key, "Key map", "Up", &entry));
    EXPECT_EQ(entry, "82");
    std::uint32_t value = 0;
    EXPECT_TRUE(regQueryDword(key, "Pixel color", &value));
    EXPECT_EQ(value, 0xFF00FF00u);
    EXPECT_TRUE(regQueryDword(key, "Register delay", &value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    regCloseKey(key);
}

// Both handles are open before either writes. If input wrote back only what it had read on
// opening, the 12 set through options would be lost.
TEST_F(RegistryTest, TwoOpenHandlesDoNotUndoEachOthersWrites) {
    RegistryKey* input = regCreateKey(keyPath);
    RegistryKey* options = regOpenKey(keyPath);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(regSetDword(options, "Register delay", 12));
    EXPECT_TRUE(regSetGroup(input, "Key map", {{"Up", "82"}, {"Select", "40"}}));
    // Setting a group replaces it whole: "Select" is not in the second list, so it must be gone
    // afterwards.
    EXPECT_TRUE(regSetGroup(input, "Key map", {{"Up", "83"}}));
    regCloseKey(input);
    regCloseKey(options);

    RegistryKey* key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr);
    std::uint32_t value = 0;
    EXPECT_TRUE(regQueryDword(key, "Register delay", &value));
    EXPECT_EQ(value, 12u);
    std::string entry;
    EXPECT_TRUE(regQueryString(key, "Key map", "Up", &entry));
    EXPECT_EQ(entry, "83");
    EXPECT_FALSE(regQueryString(key, "Key map", "Select", &entry));
    regCloseKey(key);
}

TEST_F(RegistryTest, UnparsableFileCannotBeOpenedAndIsReplacedOnlyWhenCreated) {
    const std::string corrupt = "this is [not a key file\n\x01\x02";
    writeFile(settingsFile(), corrupt);
    EXPECT_EQ(regOpenKey(keyPath), nullptr);
    // A failed open must not alter the file, whose bytes may still be of use to the user.
    EXPECT_EQ(readFile(settingsFile()), corrupt);

    RegistryKey* key = regCreateKey(keyPath);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(regSetDword(key, "Register delay", 5));
    regCloseKey(key);
    // Opening succeeds now, which proves that the unparsable text was replaced by a file that
    // parses.
    key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr);
    regCloseKey(key);
}

TEST_F(RegistryTest, KeyThatCannotBeCreatedOrReadIsNullAndLeftAlone) {
    // A directory where the file must go: it exists but cannot be read as a key file.
    writeFile(settingsFile() + "/inside", "kept");
    EXPECT_EQ(regOpenKey(keyPath), nullptr);
    EXPECT_EQ(regCreateKey(keyPath), nullptr);
    EXPECT_EQ(readFile(settingsFile() + "/inside"), "kept");

    // With a regular file as the config home, no directory can be made beneath it.
    writeFile(root + "/blocker", "a file where a directory must go");
    setenv("XDG_CONFIG_HOME", (root + "/blocker").c_str(), 1);
    EXPECT_EQ(regCreateKey(keyPath), nullptr);
}

TEST_F(RegistryTest, FailedWriteKeepsWhatWasStored) {
    // A name of 250 characters leaves a 255-character file name, the longest a directory entry
    // can have, so the file can be read but no temporary file can be made beside it.
    const std::string app(250, 'a');
    const std::string path = std::string("Software\\Brannick\\") + app;
    const std::string file = regKeyFilePath(path.c_str());
    writeFile(file, "[Values]\nRegister delay=9\n");

    RegistryKey* key = regOpenKey(path.c_str());
    ASSERT_NE(key, nullptr);
    // One write would change a stored value and the other add a new one; both must fail.
    EXPECT_FALSE(regSetDword(key, "Register delay", 30));
    EXPECT_FALSE(regSetDword(key, "Pixel color", 1));
    std::uint32_t value = 0;
    // Read through the same handle, so a refused value must not linger in memory either: 9 stays
    // and "Pixel color" stays absent.
    EXPECT_TRUE(regQueryDword(key, "Register delay", &value));
    EXPECT_EQ(value, 9u);
    EXPECT_FALSE(regQueryDword(key, "Pixel color", &value));
    regCloseKey(key);
    EXPECT_EQ(readFile(file), "[Values]\nRegister delay=9\n");
}

} // namespace
