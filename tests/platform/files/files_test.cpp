// Reading with a bound, and writing that leaves the old file or the new one: never a part of
// either, never a file written through a link, never a lock file, whatever stops the save.
#include "platform/files/files.h"
#include "tests/support/config_home.h"

#include <csignal>
#include <filesystem>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using FilesTest = ConfigHomeTest;

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename());
    }
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

TEST_F(FilesTest, ReadsAFileUpToItsBoundAndRefusesAnythingElseUnread) {
    const std::string folder = root + "/read";
    writeFile(folder + "/four", "abcd");
    writeFile(folder + "/empty", "");
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
    // A sparse file of 2 GB: refused from its size, so that it costs no time and no memory.
    ASSERT_EQ(truncate((folder + "/four").c_str(), 4), 0);
    writeFile(folder + "/sparse", "");
    ASSERT_EQ(truncate((folder + "/sparse").c_str(), 2LL << 30), 0);
    const struct {
        std::string name;
        std::size_t largest;
        ReadResult result;
        std::string contents;
    } cases[] = {
        {"four", 4, ReadResult::Read, "abcd"},
        {"four", 100, ReadResult::Read, "abcd"},
        {"four", 3, ReadResult::TooLarge, ""},
        {"empty", 0, ReadResult::Read, ""},
        {"sparse", 1 << 20, ReadResult::TooLarge, ""},
        {"missing", 100, ReadResult::Missing, ""},
        {"four/below", 100, ReadResult::Missing, ""}, // a file where a folder must be
        {"fifo", 100, ReadResult::Unreadable, ""},
        {"", 100, ReadResult::Unreadable, ""}, // the folder itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " within " + std::to_string(c.largest));
        std::string contents = "left from before";
        EXPECT_EQ(readWholeFile(folder + "/" + c.name, c.largest, &contents), c.result);
        EXPECT_EQ(contents, c.contents);
    }
}

TEST_F(FilesTest, WritesANewFileWithItsModeAndAReplacedOneKeepsItsOwn) {
    const std::string path = root + "/made/as/needed/file";
    EXPECT_EQ(writeWholeFile(path, "first", 0600), "");
    EXPECT_EQ(readFile(path), "first");
    EXPECT_EQ(modeOf(path), 0600u);
    chmod(path.c_str(), 0640);
    EXPECT_EQ(writeWholeFile(path, "second, longer", 0600), "");
    EXPECT_EQ(readFile(path), "second, longer");
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(writeWholeFile(path, "", 0600), "");
    EXPECT_EQ(readFile(path), "");
    EXPECT_EQ(namesIn(root + "/made/as/needed"), std::set<std::string>{"file"});
}

// A link at the destination is refused, not followed: as root, a slot that a link turned into
// /etc/passwd would otherwise replace that file. The link stays as the user made it.
TEST_F(FilesTest, RefusesALinkOrAnythingButARegularFileAtTheDestination) {
    const std::string folder = root + "/slots";
    const std::string precious = root + "/precious";
    writeFile(precious, "kept");
    writeFile(folder + "/.keep", "");
    std::filesystem::create_symlink(precious, folder + "/link");
    std::filesystem::create_symlink(root + "/nothing-yet", folder + "/dangling");
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(folder + "/folder");
    const struct {
        const char* name;
        const char* refusal;
    } cases[] = {
        {"link", "it is a symbolic link"},
        {"dangling", "it is a symbolic link"},
        {"fifo", "it is not a regular file"},
        {"folder", "it is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writeWholeFile(folder + "/" + c.name, "state", 0600), c.refusal);
    }
    EXPECT_EQ(readFile(precious), "kept");
    EXPECT_FALSE(std::filesystem::exists(root + "/nothing-yet"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/link"));
    EXPECT_EQ(namesIn(folder),
              (std::set<std::string>{".keep", "link", "dangling", "fifo", "folder"}));
}

// A full disk, as a file size limit makes one: the old file stays whole and nothing is left
// beside it.
TEST_F(FilesTest, AWriteThatFailsMidwayLeavesTheOldFileAndNothingElse) {
    const std::string path = root + "/full/file";
    writeFile(path, "old contents");
    const pid_t child = startChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        return writeWholeFile(path, std::string(100000, 'n'), 0600) == "File too large" ? 0 : 1;
    });
    EXPECT_EQ(waitChild(child), 0) << "the write did not fail as a full disk fails";
    EXPECT_EQ(readFile(path), "old contents");
    EXPECT_EQ(namesIn(root + "/full"), std::set<std::string>{"file"});
}

// Contents given in pieces arrive whole, in their order; a fill that fails leaves the old file
// and nothing beside it, with the reason the pending file gives or, when it gives none, that
// the contents could not be read.
TEST_F(FilesTest, ContentsFilledInPiecesAppearWholeOrNotAtAll) {
    const std::string path = root + "/pieces/file";
    writeFile(path, "old contents");
    struct Case {
        std::vector<std::string> pieces;
        bool fails;
        std::string result;
        std::string contents;
    };
    const std::vector<Case> cases = {
        {{"ab", "", "cde"}, false, "", "abcde"},
        {{"partly"}, true, "its contents could not be read", "abcde"},
        {{}, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result + " " + c.contents);
        const std::string result = writeWholeFile(path, 0600, [&](PendingFile& file) {
            for (const std::string& piece : c.pieces) {
                if (!file.write(piece)) {
                    return false;
                }
            }
            return !c.fails;
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(readFile(path), c.contents);
        EXPECT_EQ(namesIn(root + "/pieces"), std::set<std::string>{"file"});
    }
}

// Killed in the middle of saves: the file is always one whole save, and no lock file stays.
// A temporary file can stay only from a kill between its naming and its rename; the next save
// removes it.
TEST_F(FilesTest, ASaveKilledMidwayLeavesAWholeFileAndNoLock) {
    const std::string folder = root + "/killed";
    const std::string path = folder + "/file";
    // Each save is its number repeated over 256 KB, so that a part of one shows.
    auto contents = [](int n) { return std::string(256 << 10, static_cast<char>('a' + n % 26)); };
    ASSERT_EQ(writeWholeFile(path, contents(0), 0600), "");
    const std::set<std::string> left = namesLeftByKilledSaves(
        folder, [&](int n) { writeWholeFile(path, contents(n), 0600); }, 40,
        [](const std::string& name) {
            return name == "file" || name.rfind("file.saving-", 0) == 0;
        },
        [&] {
            const std::string saved = readFile(path);
            EXPECT_EQ(saved, contents(saved.empty() ? 0 : saved[0] - 'a')) << "a part of a save";
        });
    EXPECT_EQ(left, std::set<std::string>{});
    EXPECT_EQ(writeWholeFile(path, contents(1), 0600), "");
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"file"});
}

// A screenshot takes a new name, never one that an earlier file has.
TEST_F(FilesTest, APendingFileCreatedUnderATakenNameLeavesThatFileAndTakesAnother) {
    const std::string folder = root + "/shots";
    writeFile(folder + "/one", "earlier");
    PendingFile file(folder + "/one", 0644);
    ASSERT_TRUE(file.ready());
    ASSERT_TRUE(file.write("later"));
    EXPECT_FALSE(file.create(folder + "/one"));
    EXPECT_EQ(file.error(), 0) << "a taken name is no failure of the file";
    EXPECT_TRUE(file.create(folder + "/two"));
    EXPECT_EQ(readFile(folder + "/one"), "earlier");
    EXPECT_EQ(readFile(folder + "/two"), "later");
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"one", "two"}));
}

} // namespace
