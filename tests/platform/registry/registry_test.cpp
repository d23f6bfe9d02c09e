/*
 * Tests the settings store that maps registry-style key paths to key files under the config home,
 * and its behaviour when files are damaged, linked, locked or written by several processes. Most
 * tests open or create a key, write through it, close it and open it again, so that what they read
 * has come from the file. Others look at the folder itself, since a save puts a new file in the
 * old one's place and must leave no temporary or lock file behind. Child processes stand for other
 * windows of the program and for saves that crash.
 */
#include "platform/registry/registry.h"
#include "platform/registry/user_folders.h"
#include "tests/support/config_home.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <random>
#include <set>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* keyPath = "Software\\Brannick\\Tavik";

using RegistryTest = ConfigHomeTest;

TEST_F(RegistryTest, KeyPathMapsToAFileUnderTheConfigHome) {
    // Backslashes become folders below the config home, without the leading "Software", and the
    // last part becomes the file's name with ".conf" added.
    EXPECT_EQ(regKeyFilePath(keyPath), settingsFile());
    EXPECT_EQ(regKeyFilePath("Software\\Org\\Sub\\App"), root + "/Org/Sub/App.conf");
    // Copied into a string because the pointer from getenv may not survive the setenv below. The
    // copy is put back at the end for the tests that follow.
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(regKeyFilePath(keyPath), "/home/someone/.config/Brannick/Tavik.conf");
    // The XDG rules call for absolute paths, so a relative one is passed over and HOME decides.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(regKeyFilePath(keyPath), "/home/someone/.config/Brannick/Tavik.conf");
    setenv("HOME", home.c_str(), 1);
}

// Without HOME the settings and the files Tavik makes alike go under the home folder that the
// password database gives, never under the root folder.
TEST_F(RegistryTest, WithoutHomeTheUsersFoldersAreInThePasswordDatabasesHome) {
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    const passwd* user = getpwuid(getuid());
    // A process can run under a user id without an entry in the password database, as in some
    // containers. There is then no home to compare with.
    if (user == nullptr) {
        GTEST_SKIP() << "this user has no entry in the password database";
    }
    const std::string own = user->pw_dir;
    // With all three variables gone, neither the settings nor the data folder can be found through
    // the environment, and the database is the last source left.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(userConfigFolder(), own + "/.config");
    EXPECT_EQ(tavikDataFolder(), own + "/.local/share/Brannick/Tavik");
    setenv("HOME", home.c_str(), 1);
}

TEST_F(RegistryTest, MissingKeyIsCreatedWithItsDirectoryOnlyOnRequest) {
    // Opening never creates: the result is null, and not even the folder appears. Only
    // regCreateKey makes both.
    EXPECT_EQ(regOpenKey(keyPath), nullptr);
    EXPECT_FALSE(std::filesystem::exists(root + "/Brannick"));

    RegistryKey* key = regCreateKey(keyPath);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(settingsFile()));
    std::uint32_t value = 0;
    // A value that is not there is a failed read, also in a file that was created a moment ago and
    // is still empty.
    EXPECT_FALSE(regQueryDword(key, "Register delay", &value));
    EXPECT_TRUE(regSetDword(key, "Register delay", 33));
    regCloseKey(key);

    key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(regQueryDword(key, "Register delay", &value));
    EXPECT_EQ(value, 33u);
    regCloseKey(key);
}

// Removing a key takes its whole file, readable or not, and nothing else: a missing one is no
// failure, and a link stays a link to nothing removed. A lock held elsewhere fails the removal.
TEST_F(RegistryTest, DeletedKeyTakesItsFileAndNothingElse) {
    const std::string text = "[Values]\nRegister delay=3\n[Key map]\nUp=W\n";
    const std::string unreadable = "[Values\n\xff";
    // Runs once with a readable file and once with one that cannot be parsed, because removal must
    // not depend on reading the file first.
    for (const std::string& contents : {text, unreadable}) {
        writeFile(settingsFile(), contents);
        writeFile(root + "/Brannick/Other.conf", text);
        EXPECT_TRUE(regDeleteKey(keyPath));
        EXPECT_FALSE(std::filesystem::exists(settingsFile()));
        EXPECT_FALSE(std::filesystem::exists(settingsFile() + ".lock"));
        EXPECT_EQ(readFile(root + "/Brannick/Other.conf"), text);
        EXPECT_EQ(regOpenKey(keyPath), nullptr);
    }
    EXPECT_TRUE(regDeleteKey(keyPath)) << "nothing to remove";

    writeFile(settingsFile(), text);
    // Another process takes the folder's lock and keeps it. Killing that process is enough to
    // release it, as the kernel drops a flock when its last descriptor closes.
    const pid_t holder = startChild([this] {
        // Saves of one folder take turns by a lock on the folder itself.
        const std::string folder = std::filesystem::path(settingsFile()).parent_path().string();
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        flock(fd, LOCK_EX);
        // Written after flock has returned, so once the parent sees this file the lock is held.
        // Without this signal the removal could run before the lock was taken.
        writeFile(root + "/held", "");
        pause(); // until the test ends it
        return 0;
    });
    while (!std::filesystem::exists(root + "/held")) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(regDeleteKey(keyPath));
    // Tells a save that did not get its turn from one that failed for another reason.
    EXPECT_TRUE(regLastWriteBusy());
    EXPECT_EQ(readFile(settingsFile()), text);
    kill(holder, SIGKILL);
    waitChild(holder);
}

TEST_F(RegistryTest, DwordTextsThatDoNotFitAreFailedReads) {
    struct Case {
        const char* text;
        bool readable;
        std::uint32_t value;
    };
    // Values from -2147483648 to 4294967295 are accepted, negative ones wrapped to 32 bits: -5
    // becomes 4294967296 - 5 = 0xFFFFFFFB. One step beyond either end, trailing letters or no
    // digits at all make the read fail.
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
        // The value is compared only after a read that should succeed; what a failed read leaves
        // in it is not part of the check.
        if (c.readable) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        regCloseKey(key);
    }
}

TEST_F(RegistryTest, WritesKeepOtherGroupsAndComments) {
    // The file starts with a comment and a group that the write below has no business with. A
    // writer that stored only its own values would lose both.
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
    // The decimal 4278255360 in the file is 0xFF00FF00, a number above the signed 32-bit range.
    EXPECT_EQ(value, 0xFF00FF00u);
    EXPECT_TRUE(regQueryDword(key, "Register delay", &value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    regCloseKey(key);
}

TEST_F(RegistryTest, TwoOpenHandlesDoNotUndoEachOthersWrites) {
    // Both handles are open before either writes. If a handle saved the contents it had read when
    // it was opened, the key map written through one would wipe out the delay written through the
    // other.
    RegistryKey* input = regCreateKey(keyPath);
    RegistryKey* options = regOpenKey(keyPath);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(regSetDword(options, "Register delay", 12));
    EXPECT_TRUE(regSetGroup(input, "Key map", {{"Up", "82"}, {"Select", "40"}}));
    // A group is replaced as a whole: Select was in the first version and not in this one, so it
    // must be gone afterwards.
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
    // A failed open must leave the damaged file as it was, byte for byte, since the user may still
    // want to mend it.
    EXPECT_EQ(regOpenKey(keyPath), nullptr);
    EXPECT_EQ(readFile(settingsFile()), corrupt);

    RegistryKey* key = regCreateKey(keyPath);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(regSetDword(key, "Register delay", 5));
    regCloseKey(key);
    // Opening again shows that the write has left a file that can be parsed.
    key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr);
    regCloseKey(key);
}

TEST_F(RegistryTest, KeyWhoseDirectoryCannotBeMadeIsNull) {
    // A regular file stands where the config folder should be, so no folder can be made below it,
    // not even by root.
    writeFile(root + "/blocker", "a file where a directory must go");
    setenv("XDG_CONFIG_HOME", (root + "/blocker").c_str(), 1);
    EXPECT_EQ(regCreateKey(keyPath), nullptr);
}

// What stands in the file's place and cannot be read as a key file: each is made by `make`.
struct BrokenFile {
    const char* what;
    void (*make)(const std::string& path);
};
// Each entry is a different way to be unreadable: bad syntax, something that is no regular file,
// or an encoding that GLib refuses. The FIFO would also block a plain open.
const BrokenFile brokenFiles[] = {
    {"unparsable text",
     [](const std::string& path) { std::ofstream(path) << "Register delay=9\n[Values\n"; }},
    {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    {"a directory",
     [](const std::string& path) {
         // The file inside lets describe show that the directory was moved with its contents and
         // not made anew.
         std::filesystem::create_directory(path);
         std::ofstream(path + "/inside") << "kept";
     }},
    {"text in an unknown encoding",
     [](const std::string& path) { std::ofstream(path) << "[Values]\nEncoding=latin1\n"; }},
};

std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Puts whatever stands at a path into words, so that the state before and after a save can be
// compared as text. A missing path gives "(nothing)".
std::string describe(const std::string& path) {
    struct stat status;
    // lstat looks at the entry itself and opens nothing. That matters for a FIFO, where reading
    // the contents would wait for a writer.
    if (lstat(path.c_str(), &status) != 0) {
        return "(nothing)";
    }
    if (S_ISFIFO(status.st_mode)) {
        return "(fifo)";
    }
    if (S_ISDIR(status.st_mode)) {
        return "(directory) " + contentsOf(path + "/inside");
    }
    return contentsOf(path);
}

// Opening a FIFO for reading waits for a writer; a hang here ends the test by the alarm.
class HangGuard {
  public:
    // An alarm that nobody handles ends the process, so a blocked open cannot hold up the whole
    // run for longer than 60 seconds. The destructor cancels it, or it would go off in a later
    // test.
    HangGuard() { alarm(60); }
    ~HangGuard() { alarm(0); }
};

TEST_F(RegistryTest, FileThatCannotBeReadIsNeverOpenedBlockingAndIsKeptAsideByTheFirstWrite) {
    HangGuard guard;
    std::filesystem::create_directories(root + "/Brannick");
    // The name ".broken" is already taken in each round, so the file kept aside must go to
    // ".broken.2" and leave the older one alone.
    const std::string older = settingsFile() + ".broken";
    const std::string broken = older + ".2";
    for (const BrokenFile& file : brokenFiles) {
        SCOPED_TRACE(file.what);
        // remove_all, because the settings file's place may hold something other than a plain
        // file, such as a directory with contents.
        std::filesystem::remove_all(settingsFile());
        file.make(settingsFile());
        const std::string before = describe(settingsFile());
        writeFile(older, "an older broken file");

        EXPECT_EQ(regOpenKey(keyPath), nullptr);
        RegistryKey* key = regCreateKey(keyPath);
        ASSERT_NE(key, nullptr);
        // Creating the key is not yet a write: the broken file must stay in place until there is
        // something to store.
        EXPECT_EQ(describe(settingsFile()), before) << "opened for writing, it is still kept";
        testing::internal::CaptureStderr();
        EXPECT_TRUE(regSetDword(key, "Register delay", 5));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(broken), std::string::npos) << said;
        EXPECT_EQ(describe(broken), before);
        EXPECT_EQ(describe(older), "an older broken file") << "an older broken file was replaced";

        testing::internal::CaptureStderr();
        EXPECT_TRUE(regSetDword(key, "Pixel color", 7));
        // The second write finds a good file in place, so it has nothing to keep aside and nothing
        // to say.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(describe(broken), before) << "only the first write keeps the file aside";
        regCloseKey(key);

        key = regOpenKey(keyPath);
        ASSERT_NE(key, nullptr);
        std::uint32_t value = 0;
        EXPECT_TRUE(regQueryDword(key, "Register delay", &value));
        EXPECT_EQ(value, 5u);
        regCloseKey(key);
        // The next round expects ".broken.2" to be free again. Left in place, it would push the
        // file kept aside to another name.
        std::filesystem::remove_all(broken);
        std::filesystem::remove_all(older);
    }
}

// In a sticky directory a user may create files but not move another user's: the file of root
// cannot be kept aside by a save of "nobody", whose new file may then not replace it.
TEST_F(RegistryTest, UnreadableFileThatCannotBeKeptAsideIsNotReplaced) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the settings file to another user than the saver";
    }
    const std::string corrupt = "not [a key file";
    writeFile(settingsFile(), corrupt);
    // The child may read the file and pass through the folders, so the save gets as far as keeping
    // the file aside. The sticky bit in 01777 is what then stops it from renaming a file of root.
    chmod(settingsFile().c_str(), 0666);
    chmod(root.c_str(), 0755);
    chmod((root + "/Brannick").c_str(), 01777);
    const pid_t child = startChild(
        [] {
            RegistryKey* key = regCreateKey(keyPath);
            // A key that could not be created counts as written, so the child returns 0 only if
            // the key was there and the write itself was refused.
            const bool written = key == nullptr || regSetDword(key, "Register delay", 5);
            regCloseKey(key);
            return written ? 1 : 0;
        },
        true);
    EXPECT_EQ(waitChild(child), 0) << "1: the save did not fail, 3: could not drop privileges";
    EXPECT_EQ(readFile(settingsFile()), corrupt);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/Brannick")) {
        names.insert(entry.path().filename());
    }
    EXPECT_EQ(names, (std::set<std::string>{"Tavik.conf"}))
        << "the temporary file or the lock of the failed write is left behind";
}

// The bits of a file that could not be read may be why it could not be read: the new file is
// the user's own, 0600, whatever they were. A new file that breaks in its turn is kept beside
// the first broken file, never over it.
TEST_F(RegistryTest, KeptAsideFileGivesItsModeToNothingAndEveryBrokenFileIsKept) {
    const std::string broken = settingsFile() + ".broken";
    // Ranges from no access at all to read and write for everyone. None of these modes may pass to
    // the new file, which gets 0600 each time.
    for (mode_t mode : {0000, 0444, 0640, 0666}) {
        SCOPED_TRACE(mode);
        std::filesystem::remove_all(root + "/Brannick");
        writeFile(settingsFile(), "first [damage");
        chmod(settingsFile().c_str(), mode);
        RegistryKey* key = regCreateKey(keyPath);
        ASSERT_NE(key, nullptr);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(regSetDword(key, "Register delay", 5));
        testing::internal::GetCapturedStderr();
        struct stat status;
        ASSERT_EQ(stat(settingsFile().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        // The file kept aside was moved and not copied, or at least looks so: it still has the
        // bits set above.
        ASSERT_EQ(stat(broken.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode) << "the broken file keeps its own bits";

        // The file is damaged again while the key stays open, so the handle must look at the file
        // at each write and not trust what it found the first time. The names go on from ".broken"
        // to ".broken.2" and ".broken.3".
        writeFile(settingsFile(), "second [damage");
        testing::internal::CaptureStderr();
        EXPECT_TRUE(regSetDword(key, "Register delay", 6));
        testing::internal::GetCapturedStderr();
        writeFile(settingsFile(), "third [damage");
        testing::internal::CaptureStderr();
        EXPECT_TRUE(regSetDword(key, "Register delay", 7));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(broken + ".3"), std::string::npos) << said;
        regCloseKey(key);
        // With mode 0000 the test itself could not read the file when run by an ordinary user.
        chmod(broken.c_str(), 0600);
        EXPECT_EQ(readFile(broken), "first [damage");
        EXPECT_EQ(readFile(broken + ".2"), "second [damage");
        EXPECT_EQ(readFile(broken + ".3"), "third [damage");
        key = regOpenKey(keyPath);
        ASSERT_NE(key, nullptr);
        std::uint32_t value = 0;
        EXPECT_TRUE(regQueryDword(key, "Register delay", &value));
        EXPECT_EQ(value, 7u);
        regCloseKey(key);
    }
}

// Two processes, each with its own key as two windows have, write at the same time: one its own
// values, the other its own values and the key map group in turns. Every value of both and the
// last key map are in the file at the end. Each pauses a little between writes, as no user
// saves twice in a row at once, so that the other always gets its turn within the lock's wait.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNoneOfEachOthersWrites) {
    HangGuard guard;
    constexpr int writes = 150;
    RegistryKey* created = regCreateKey(keyPath);
    ASSERT_NE(created, nullptr);
    regCloseKey(created);
    // Builds the body of one child process. It returns 2 when the key cannot be opened, 1 when a
    // write failed and 0 when all went through, which the parent reads as the exit code. After a
    // failed write the rest are skipped.
    auto writer = [](const char* name, bool withKeyMap) {
        return [=] {
            // Opened in the child, so that each process has its own handle as two windows would.
            RegistryKey* key = regOpenKey(keyPath);
            if (key == nullptr) {
                return 2;
            }
            bool written = true;
            for (int i = 0; i < writes; ++i) {
                const std::string number = std::to_string(i);
                written = written && regSetString(key, (name + number).c_str(), number.c_str());
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                if (withKeyMap) {
                    written =
                        written && regSetGroup(key, "Key map", {{"Up", number}, {"Down", name}});
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            }
            regCloseKey(key);
            return written ? 0 : 1;
        };
    };
    const pid_t first = startChild(writer("First ", false));
    const pid_t second = startChild(writer("Second ", true));
    EXPECT_EQ(waitChild(first), 0);
    EXPECT_EQ(waitChild(second), 0);

    RegistryKey* key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr);
    int lost = 0;
    for (const char* name : {"First ", "Second "}) {
        for (int i = 0; i < writes; ++i) {
            std::string text;
            // Adds 1 for a value that is missing or wrong. Two names with 150 values each make 300
            // entries to be found.
            lost += !regQueryString(key, "Values", (name + std::to_string(i)).c_str(), &text) ||
                    text != std::to_string(i);
        }
    }
    EXPECT_EQ(lost, 0);
    std::string entry;
    EXPECT_TRUE(regQueryString(key, "Key map", "Up", &entry));
    // The second process stores the key map in each turn, and turns count from 0, so the last one
    // holds 149.
    EXPECT_EQ(entry, std::to_string(writes - 1));
    regCloseKey(key);
}

// A save killed midway leaves the old file or the new one, and no lock file beside it.
TEST_F(RegistryTest, ASaveKilledMidwayLeavesAWholeFileAndNoLock) {
    RegistryKey* created = regCreateKey(keyPath);
    ASSERT_NE(created, nullptr);
    regCloseKey(created);
    // The saves are ended partway by the helper. The names that may remain are the settings file
    // and its temporary files, which the next save removes; the set returned must hold nothing
    // else.
    const std::set<std::string> left = namesLeftByKilledSaves(
        root + "/Brannick",
        [](int n) {
            RegistryKey* key = regOpenKey(keyPath);
            regSetDword(key, "Register delay", static_cast<std::uint32_t>(n));
            regCloseKey(key);
        },
        40,
        [](const std::string& name) {
            return name == "Tavik.conf" || name.rfind("Tavik.conf.saving-", 0) == 0;
        },
        [] {
            RegistryKey* key = regOpenKey(keyPath);
            // Opening parses the file, so a half-written one would give null here.
            EXPECT_NE(key, nullptr) << "the file cannot be parsed";
            regCloseKey(key);
        });
    EXPECT_EQ(left, std::set<std::string>{});
}

// What a save that crashed left: a temporary file of Tavik's own pattern. The next save removes
// it, and nothing else: not a file of another name, not one of another user, not a link of
// that pattern nor what it names.
TEST_F(RegistryTest, NextWriteRemovesTheTemporaryFilesOfACrashedOneAndNothingElse) {
    const std::string base = settingsFile();
    writeFile(base, "[Values]\nPixel color=7\n");
    // Both have the settings file's name, ".saving-" and exactly six letters or digits, which is
    // what marks a temporary file of this store.
    const std::string stale[] = {base + ".saving-AbC123", base + ".saving-zzzzzz"};
    for (const std::string& path : stale) {
        writeFile(path, "[Values]\nRegister delay=1\n");
    }
    // Near misses, each off in one way: another ending, five characters, seven characters, a dot
    // among the six, and two names that belong to other files.
    const std::string kept[] = {base + ".backup",         base + ".saving-AbC12",
                                base + ".saving-AbC1234", base + ".saving-Ab.123",
                                base + "x.saving-AbC123", root + "/Brannick/Other.saving-AbC123"};
    for (const std::string& path : kept) {
        writeFile(path, "kept");
    }
    const std::string outside = root + "/outside/precious";
    writeFile(outside, "kept");
    // "Link12" fits the pattern, so the name alone would condemn it. It is a link, though, and
    // both the link and the file behind it must stay.
    std::filesystem::create_symlink(outside, base + ".saving-Link12");
    const std::string foreign = base + ".saving-Other1";
    writeFile(foreign, "kept");
    const bool asRoot = geteuid() == 0;
    // Only root can give a file away. For an ordinary user the file stays their own and may
    // rightly be removed, so the check at the end is made for root alone.
    if (asRoot) {
        ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
    }

    RegistryKey* key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(regSetDword(key, "Register delay", 31));
    regCloseKey(key);
    for (const std::string& path : stale) {
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    }
    for (const std::string& path : kept) {
        EXPECT_EQ(readFile(path), "kept") << path;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(base + ".saving-Link12"));
    EXPECT_EQ(readFile(outside), "kept");
    if (asRoot) {
        EXPECT_EQ(readFile(foreign), "kept") << "a file of another user was removed";
    }
}

// Where the file system has unnamed files, the new contents are written before the temporary
// file gets a name: a crash while writing leaves no file behind. No named file but the settings
// file itself is ever written to.
TEST_F(RegistryTest, TemporaryFileIsWrittenBeforeItHasAName) {
    writeFile(settingsFile(), "[Values]\nPixel color=7\n");
    const std::string directory = root + "/Brannick";
    // Tries out whether the file system supports O_TMPFILE, since the promise tested here holds
    // only where it does.
    const int probe = open(directory.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0) {
        GTEST_SKIP() << "this file system has no unnamed files";
    }
    close(probe);
    int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // Asks for writes to files in the folder and for the closing of files opened for writing. The
    // renaming of a finished file is neither, so it is not reported.
    ASSERT_GE(inotify_add_watch(watch, directory.c_str(), IN_MODIFY | IN_CLOSE_WRITE), 0);
    RegistryKey* key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(
        regSetValues(key, {{"Register delay", "40"}, {"Last rom", std::string(20000, 'r')}}));
    regCloseKey(key);
    std::set<std::string> written;
    alignas(inotify_event) char events[4096];
    // The save is over, so its events are already queued. The watch does not block, and read
    // returns -1 once the queue is empty, which ends the loop.
    for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;) {
        for (char* at = events; at < events + got;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            if (event->len > 0 && std::string(event->name).rfind("Tavik.conf", 0) == 0) {
                written.insert(event->name);
            }
            // Events vary in length: a fixed header, then a name whose padded size is in len. Both
            // must be added to reach the next one.
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    // The message is built only when the check fails, and then the set has a first element to
    // name.
    EXPECT_TRUE(written.empty()) << "written under a name: " << *written.begin();
    EXPECT_NE(readFile(settingsFile()).find("Register delay=40"), std::string::npos);
}

// Saves killed at random moments, as a crash would end them: the next save leaves the settings
// file alone in its directory, the last complete contents of a killed save or the newer ones.
TEST_F(RegistryTest, SavesKilledAtAnyMomentLeaveNothingBehindTheNextSave) {
    HangGuard guard;
    RegistryKey* created = regCreateKey(keyPath);
    ASSERT_NE(created, nullptr);
    regCloseKey(created);
    // A fixed seed gives the same 40 delays in each run, though where in a save the kill lands
    // still depends on the machine.
    std::mt19937 random(17);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = startChild([] {
            RegistryKey* key = regOpenKey(keyPath);
            // Saves without end until the child is killed; it returns only when the key could not
            // be opened. The rom name grows with i up to 4999 characters, so the saves differ in
            // size.
            for (std::uint32_t i = 0; key != nullptr; ++i) {
                regSetValues(key, {{"Register delay", std::to_string(i)},
                                   {"Last rom", std::string(i % 5000, 'r')}});
            }
            return 1;
        });
        ASSERT_GT(child, 0);
        // Waits between 0 and 2999 microseconds, so that some children die before their first save
        // and others in the middle of a later one.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        kill(child, SIGKILL);
        // -1 stands for a child ended by the signal. A 1 would mean that it could not open the key
        // and never saved at all.
        EXPECT_EQ(waitChild(child), -1);
    }
    RegistryKey* key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr) << "a killed save left a broken file";
    // A killed save may leave a temporary file, which is allowed until now. This save has to clear
    // it away, and the folder is listed after it.
    EXPECT_TRUE(regSetDword(key, "Pixel color", 3));
    regCloseKey(key);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/Brannick")) {
        names.insert(entry.path().filename());
    }
    EXPECT_EQ(names, (std::set<std::string>{"Tavik.conf"}));
}

TEST_F(RegistryTest, LinkedFileIsReplacedAtItsTargetAndKeepsItsPermissions) {
    struct Case {
        const char* what;
        std::string link; // as stored in the link
        std::string target;
    };
    // A relative link counts from the folder it stands in: "../dotfiles" seen from root/Brannick
    // is root/dotfiles. Resolving it from the working directory would write somewhere else.
    const Case cases[] = {
        {"relative link", "../dotfiles/tavik.conf", root + "/dotfiles/tavik.conf"},
        {"absolute link", root + "/elsewhere/tavik.conf", root + "/elsewhere/tavik.conf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(root);
        writeFile(c.target, "[Values]\nPixel color=7\n");
        // 0640 differs from the 0600 of a new settings file, so the check at the end shows that
        // the bits were carried over.
        chmod(c.target.c_str(), 0640);
        std::filesystem::create_directories(root + "/Brannick");
        std::filesystem::create_symlink(c.link, settingsFile());

        RegistryKey* key = regOpenKey(keyPath);
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(regSetDword(key, "Register delay", 31));
        regCloseKey(key);

        EXPECT_TRUE(std::filesystem::is_symlink(settingsFile()));
        // The link must keep its text as well, so a relative one may not turn into an absolute
        // one.
        EXPECT_EQ(std::filesystem::read_symlink(settingsFile()), c.link);
        EXPECT_NE(readFile(c.target).find("Register delay=31"), std::string::npos);
        EXPECT_NE(readFile(c.target).find("Pixel color=7"), std::string::npos);
        struct stat status;
        ASSERT_EQ(stat(c.target.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0640u);
    }
}

TEST_F(RegistryTest, LinkToAFileNotYetThereCreatesTheTarget) {
    std::filesystem::create_directories(root + "/Brannick");
    // The link points to a name beside it that does not exist yet. The first save must create that
    // file and not put a plain file in the link's place.
    std::filesystem::create_symlink("tavik-settings", settingsFile());
    RegistryKey* key = regCreateKey(keyPath);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(regSetDword(key, "Register delay", 4));
    regCloseKey(key);
    EXPECT_TRUE(std::filesystem::is_symlink(settingsFile()));
    EXPECT_NE(readFile(root + "/Brannick/tavik-settings").find("Register delay=4"),
              std::string::npos);
    struct stat status;
    // stat follows the link, so these are the bits of the new target.
    ASSERT_EQ(stat(settingsFile().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u) << "a new settings file is the user's alone";
}

TEST_F(RegistryTest, SeveralValuesAreStoredInOneReplacement) {
    writeFile(settingsFile(), "[Values]\nRegister delay=9\nPixel color=1\n");
    RegistryKey* key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr);
    // Every write renames a new file into the settings file's place: count them.
    // The temporary files' creations come between the renames: inotify merges two identical
    // events in a row into one.
    int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, (root + "/Brannick").c_str(), IN_CREATE | IN_MOVED_TO), 0);
    EXPECT_TRUE(regSetValues(
        key, {{"Register delay", "40"}, {"Pixel color", "4278255360"}, {"Last rom", "/a b/c"}}));
    int replacements = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;) {
        for (char* at = events; at < events + got;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            // Adds 1 for each event with the settings file's own name. Temporary files have longer
            // names and are not counted, so three values stored one by one would give 3.
            replacements += std::string(event->name) == "Tavik.conf";
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    EXPECT_EQ(replacements, 1);
    regCloseKey(key);

    key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr);
    std::uint32_t value = 0;
    EXPECT_TRUE(regQueryDword(key, "Register delay", &value));
    EXPECT_EQ(value, 40u);
    EXPECT_TRUE(regQueryDword(key, "Pixel color", &value));
    EXPECT_EQ(value, 0xFF00FF00u);
    std::string text;
    EXPECT_TRUE(regQueryString(key, "Values", "Last rom", &text));
    EXPECT_EQ(text, "/a b/c");
    regCloseKey(key);
}

TEST_F(RegistryTest, TextValuesComeBackAsStored) {
    // Each text is awkward for a key file: outer spaces would be trimmed, a raw line break would
    // end the entry, a backslash starts an escape, and the last one is not plain ASCII. An empty
    // text must be found as empty, not as missing.
    const char* texts[] = {
        "/home/user/roms", " leading and trailing ", "tab\there", "line\nbreak",
        "back\\slash",     "semi;colon #hash",       "",          "\xC3\xA9t\xC3\xA9"};
    RegistryKey* key = regCreateKey(keyPath);
    ASSERT_NE(key, nullptr);
    for (const char* text : texts) {
        EXPECT_TRUE(regSetString(key, "Last rom folder", text));
        std::string read;
        EXPECT_TRUE(regQueryString(key, "Values", "Last rom folder", &read));
        EXPECT_EQ(read, text);
    }
    regCloseKey(key);
    key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr);
    std::string read;
    EXPECT_TRUE(regQueryString(key, "Values", "Last rom folder", &read));
    // Each text replaced the one before it under the same name, so after the reopening the last of
    // the list must be there.
    EXPECT_EQ(read, texts[std::size(texts) - 1]);
    regCloseKey(key);
}

TEST_F(RegistryTest, ReplacedGroupKeepsItsPlaceInTheFile) {
    // GLib reads an "Encoding" entry of the first group as the file's encoding: were [Key map]
    // moved to the end, [Values] would come first and the whole file would be refused.
    writeFile(settingsFile(), "[Key map]\nUp=82\nOld=1\n\n[Values]\nEncoding=by hand\n");
    RegistryKey* key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr);
    // The entries are given in another order and without Old, so the group's contents change
    // completely while its heading has to stay first.
    EXPECT_TRUE(regSetGroup(key, "Key map", {{"Down", "81"}, {"Up", "83"}}));
    regCloseKey(key);
    const std::string text = readFile(settingsFile());
    EXPECT_LT(text.find("[Key map]"), text.find("[Values]")) << text;
    EXPECT_EQ(text.find("Old="), std::string::npos) << text;
    key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr) << text;
    std::string entry;
    EXPECT_TRUE(regQueryString(key, "Key map", "Up", &entry));
    EXPECT_EQ(entry, "83");
    // The name is read as an ordinary value because [Values] is still the second group.
    EXPECT_TRUE(regQueryString(key, "Values", "Encoding", &entry));
    EXPECT_EQ(entry, "by hand");
    regCloseKey(key);
}

TEST_F(RegistryTest, FailedWriteKeepsWhatWasStored) {
    // A name of 250 characters leaves a 255-character file name, the longest a directory entry
    // can have, so the file can be read but no temporary file can be made beside it.
    const std::string app(250, 'a');
    const std::string path = std::string("Software\\Brannick\\") + app;
    // The file name is 250 + 5 characters with ".conf". A temporary name adds ".saving-" and six
    // more characters, 269 in all, and cannot be created.
    const std::string file = regKeyFilePath(path.c_str());
    writeFile(file, "[Values]\nRegister delay=9\n");

    RegistryKey* key = regOpenKey(path.c_str());
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(regSetDword(key, "Register delay", 30));
    EXPECT_FALSE(regSetDword(key, "Pixel color", 1));
    std::uint32_t value = 0;
    EXPECT_TRUE(regQueryDword(key, "Register delay", &value));
    // The open key must not show the refused values either: the old delay is still read and the
    // colour is still missing.
    EXPECT_EQ(value, 9u);
    EXPECT_FALSE(regQueryDword(key, "Pixel color", &value));
    regCloseKey(key);
    // Compared as a whole, so that a partly written or reformatted file would be noticed too.
    EXPECT_EQ(readFile(file), "[Values]\nRegister delay=9\n");
}

} // namespace
