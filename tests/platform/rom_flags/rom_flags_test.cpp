#include "platform/rom_flags/rom_flags.h"
#include "tests/support/config_home.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* sha1 = "0123456789abcdef0123456789abcdef01234567";

// A data home of the test's own, in the private folder of the config home.
class RomFlagsTest : public ConfigHomeTest {
  protected:
    void SetUp() override {
        ConfigHomeTest::SetUp();
        setenv("XDG_DATA_HOME", root.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        ConfigHomeTest::TearDown();
    }
    std::string path() const { return romFlagsPath(sha1); }
};

TEST_F(RomFlagsTest, TheFileIsNamedByTheRomUnderTheDataHome) {
    EXPECT_EQ(path(), root + "/Brannick/Tavik/flags/" + sha1 + ".flags");
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Copied into a string because the setenv below may invalidate the pointer that getenv gave.
    const std::string homeBefore = home != nullptr ? home : "";
    setenv("HOME", "/home/someone", 1);
    // Built in steps: GCC 12 with LTO reports a false overflow in a chain of + from a literal.
    std::string expected = "/home/someone/.local/share/Brannick/Tavik/flags/";
    expected += sha1;
    expected += ".flags";
    EXPECT_EQ(romFlagsPath(sha1), expected);
    setenv("HOME", homeBefore.c_str(), 1);
}

TEST_F(RomFlagsTest, WrittenFlagsReadBackAndAMissingFileReadsAsZero) {
    std::uint8_t flags[keptFlagCount];
    // Filled with 0x77 so that the zeros expected below can only come from the read itself.
    std::fill(std::begin(flags), std::end(flags), 0x77);
    EXPECT_EQ(readRomFlags(path(), flags), FlagsRead::missing);
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(flags[15], 0);

    // The eight values left out are zero, hence the eight closing 00 pairs in the text.
    std::uint8_t written[keptFlagCount] = {0x00, 0x01, 0xFE, 0xFF, 0x10, 0, 0, 0x7A};
    ASSERT_TRUE(writeRomFlags(path(), written));
    EXPECT_EQ(readFile(path()), "00 01 fe ff 10 00 00 7a 00 00 00 00 00 00 00 00\n");
    EXPECT_EQ(readRomFlags(path(), flags), FlagsRead::read);
    EXPECT_TRUE(std::equal(std::begin(flags), std::end(flags), std::begin(written)));
    // Only the file itself is left: no lock, no temporary file.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(root + "/Brannick/Tavik/flags")) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST_F(RomFlagsTest, ADamagedFileReadsAsZeroAndTheNextWriteReplacesIt) {
    const char* damaged[] = {
        "",
        "00 01 02\n",
        "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f",   // no line end
        "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0g\n", // not a digit
        "00,01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\n", // another separator
        "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\n\n",
        "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f",
        "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\r\n", // a CRLF line end
        "\xEF\xBB\xBF"
        "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\n",    // a byte order mark
        " 0 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\n",    // a space for a digit
        "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10\n", // seventeen numbers
        "00  01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0\n",    // the count of characters alone
        "-1 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\n",    // a sign
        "00\t01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\n",   // a tab
        "00 01 02 03 04 05 06 07\n08 09 0a 0b 0c 0d 0e 0f\n",   // two lines
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        writeFile(path(), text);
        std::uint8_t flags[keptFlagCount];
        std::fill(std::begin(flags), std::end(flags), 0x77);
        EXPECT_EQ(readRomFlags(path(), flags), FlagsRead::damaged);
        EXPECT_TRUE(std::all_of(std::begin(flags), std::end(flags),
                                [](std::uint8_t flag) { return flag == 0; }));
    }
    const std::uint8_t written[keptFlagCount] = {9};
    ASSERT_TRUE(writeRomFlags(path(), written));
    std::uint8_t flags[keptFlagCount];
    EXPECT_EQ(readRomFlags(path(), flags), FlagsRead::read);
    EXPECT_EQ(flags[0], 9);
}

// A zero byte amid a line of the right length: the reader takes the file's bytes, not a C string.
TEST_F(RomFlagsTest, AZeroByteInsideTheLineIsDamaged) {
    std::string text = "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\n";
    text[4] = '\0';
    writeFile(path(), text);
    std::uint8_t flags[keptFlagCount] = {};
    EXPECT_EQ(readRomFlags(path(), flags), FlagsRead::damaged);
}

// Upper-case digits, as a hand edit writes them, read as their values.
TEST_F(RomFlagsTest, UpperCaseDigitsReadAsTheirValues) {
    writeFile(path(), "AB cd Ef 00 00 00 00 00 00 00 00 00 00 00 00 FF\n");
    std::uint8_t flags[keptFlagCount] = {};
    ASSERT_EQ(readRomFlags(path(), flags), FlagsRead::read);
    EXPECT_EQ(flags[0], 0xAB);
    EXPECT_EQ(flags[1], 0xCD);
    EXPECT_EQ(flags[2], 0xEF);
    EXPECT_EQ(flags[15], 0xFF);
}

TEST_F(RomFlagsTest, SomethingElseAtTheFilesPlaceIsDamagedAndNeverWaitedFor) {
    // Makes the parent folders too; the remove below takes only the last one, so mkfifo still
    // finds its folder.
    std::filesystem::create_directories(path());
    std::uint8_t flags[keptFlagCount];
    EXPECT_EQ(readRomFlags(path(), flags), FlagsRead::damaged);
    std::filesystem::remove(path());
    ASSERT_EQ(mkfifo(path().c_str(), 0600), 0);
    // A plain blocking open of a FIFO for reading waits for a writer, and none comes here, so such
    // a read would hang the test.
    EXPECT_EQ(readRomFlags(path(), flags), FlagsRead::damaged);
}

// A flags file that is a link is refused and left as it is, and what it names is never written:
// as root, a link to a system file would otherwise replace that file.
TEST_F(RomFlagsTest, AFlagsFileThatIsALinkIsRefusedAndWhatItNamesIsKept) {
    const std::string precious = root + "/precious";
    writeFile(precious, "kept");
    std::filesystem::create_directories(root + "/Brannick/Tavik/flags");
    std::filesystem::create_symlink(precious, path());
    const std::uint8_t written[keptFlagCount] = {1, 2, 3};
    EXPECT_FALSE(writeRomFlags(path(), written));
    EXPECT_EQ(readFile(precious), "kept");
    EXPECT_TRUE(std::filesystem::is_symlink(path()));
}

// The file is one line of 48 bytes: anything larger is damaged from its size alone, however
// large (a sparse file of 2 GB here), and never read into memory.
TEST_F(RomFlagsTest, AFileLargerThanOneLineIsDamagedUnread) {
    const std::string line = "01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10\n";
    writeFile(path(), line);
    ASSERT_EQ(truncate(path().c_str(), 2LL << 30), 0);
    std::uint8_t flags[keptFlagCount];
    EXPECT_EQ(readRomFlags(path(), flags), FlagsRead::damaged);
    EXPECT_EQ(flags[0], 0);
}

// Kept flags are written as a rom runs, so the program may be killed during a write: the file
// then holds the old flags or the new, and no lock file stays beside it.
TEST_F(RomFlagsTest, AWriteKilledMidwayLeavesWholeFlagsAndNoLock) {
    const std::string name = std::string(sha1) + ".flags";
    const std::set<std::string> left = namesLeftByKilledSaves(
        root + "/Brannick/Tavik/flags",
        [&](int n) {
            std::uint8_t flags[keptFlagCount];
            std::fill(std::begin(flags), std::end(flags), static_cast<std::uint8_t>(n));
            writeRomFlags(path(), flags);
        },
        40,
        [&](const std::string& entry) {
            return entry == name || entry.rfind(name + ".saving-", 0) == 0;
        },
        [&] {
            std::uint8_t flags[keptFlagCount];
            EXPECT_EQ(readRomFlags(path(), flags), FlagsRead::read);
        });
    EXPECT_EQ(left, std::set<std::string>{});
}

} // namespace
