#include "platform/registry/registry.h"
#include "tests/support/config_home.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* keyPath = "Software\\Brannick\\Tavik";

using RegistryTest = ConfigHomeTest;

TEST_F(RegistryTest, KeyPathMapsToAFileUnderTheConfigHome) {
    EXPECT_EQ(regKeyFilePath(keyPath), settingsFile());
    EXPECT_EQ(regKeyFilePath("Software\\Org\\Sub\\App"), root + "/Org/Sub/App.conf");
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(regKeyFilePath(keyPath), "/home/someone/.config/Brannick/Tavik.conf");
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(regKeyFilePath(keyPath), "/home/someone/.config/Brannick/Tavik.conf");
    setenv("HOME", home.c_str(), 1);
}

TEST_F(RegistryTest, MissingKeyIsCreatedWithItsDirectoryOnlyOnRequest) {
    EXPECT_EQ(regOpenKey(keyPath), nullptr);
    EXPECT_FALSE(std::filesystem::exists(root + "/Brannick"));

    RegistryKey* key = regCreateKey(keyPath);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(settingsFile()));
    std::uint32_t value = 0;
    EXPECT_FALSE(regQueryDword(key, "Register delay", &value));
    EXPECT_TRUE(regSetDword(key, "Register delay", 33));
    regCloseKey(key);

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

TEST_F(RegistryTest, TwoOpenHandlesDoNotUndoEachOthersWrites) {
    RegistryKey* input = regCreateKey(keyPath);
    RegistryKey* options = regOpenKey(keyPath);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(regSetDword(options, "Register delay", 12));
    EXPECT_TRUE(regSetGroup(input, "Key map", {{"Up", "82"}, {"Select", "40"}}));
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
    EXPECT_EQ(readFile(settingsFile()), corrupt);

    RegistryKey* key = regCreateKey(keyPath);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(regSetDword(key, "Register delay", 5));
    regCloseKey(key);
    key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr);
    regCloseKey(key);
}

TEST_F(RegistryTest, KeyWhoseDirectoryCannotBeMadeIsNull) {
    writeFile(root + "/blocker", "a file where a directory must go");
    setenv("XDG_CONFIG_HOME", (root + "/blocker").c_str(), 1);
    EXPECT_EQ(regCreateKey(keyPath), nullptr);
}

// What stands in the file's place and cannot be read as a key file: each is made by `make`.
struct BrokenFile {
    const char* what;
    void (*make)(const std::string& path);
};
const BrokenFile brokenFiles[] = {
    {"unparsable text",
     [](const std::string& path) { std::ofstream(path) << "Register delay=9\n[Values\n"; }},
    {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    {"a directory",
     [](const std::string& path) {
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

std::string describe(const std::string& path) {
    struct stat status;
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
    HangGuard() { alarm(60); }
    ~HangGuard() { alarm(0); }
};

TEST_F(RegistryTest, FileThatCannotBeReadIsNeverOpenedBlockingAndIsKeptAsideByTheFirstWrite) {
    HangGuard guard;
    std::filesystem::create_directories(root + "/Brannick");
    const std::string broken = settingsFile() + ".broken";
    for (const BrokenFile& file : brokenFiles) {
        SCOPED_TRACE(file.what);
        std::filesystem::remove_all(settingsFile());
        file.make(settingsFile());
        const std::string before = describe(settingsFile());
        writeFile(broken, "an older broken file");

        EXPECT_EQ(regOpenKey(keyPath), nullptr);
        RegistryKey* key = regCreateKey(keyPath);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(describe(settingsFile()), before) << "opened for writing, it is still kept";
        testing::internal::CaptureStderr();
        EXPECT_TRUE(regSetDword(key, "Register delay", 5));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(broken), std::string::npos) << said;
        EXPECT_EQ(describe(broken), before);

        testing::internal::CaptureStderr();
        EXPECT_TRUE(regSetDword(key, "Pixel color", 7));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(describe(broken), before) << "only the first write keeps the file aside";
        regCloseKey(key);

        key = regOpenKey(keyPath);
        ASSERT_NE(key, nullptr);
        std::uint32_t value = 0;
        EXPECT_TRUE(regQueryDword(key, "Register delay", &value));
        EXPECT_EQ(value, 5u);
        regCloseKey(key);
        std::filesystem::remove_all(broken);
    }
}

TEST_F(RegistryTest, UnreadableFileThatCannotBeKeptAsideIsNotReplaced) {
    const std::string corrupt = "not [a key file";
    writeFile(settingsFile(), corrupt);
    writeFile(settingsFile() + ".broken/inside", "a directory in the way of the broken copy");
    RegistryKey* key = regCreateKey(keyPath);
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(regSetDword(key, "Register delay", 5));
    regCloseKey(key);
    EXPECT_EQ(readFile(settingsFile()), corrupt);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/Brannick")) {
        names.insert(entry.path().filename());
    }
    EXPECT_EQ(names, (std::set<std::string>{"Tavik.conf", "Tavik.conf.broken"}))
        << "the temporary file of the failed write is left behind";
}

TEST_F(RegistryTest, LinkedFileIsReplacedAtItsTargetAndKeepsItsPermissions) {
    struct Case {
        const char* what;
        std::string link; // as stored in the link
        std::string target;
    };
    const Case cases[] = {
        {"relative link", "../dotfiles/tavik.conf", root + "/dotfiles/tavik.conf"},
        {"absolute link", root + "/elsewhere/tavik.conf", root + "/elsewhere/tavik.conf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(root);
        writeFile(c.target, "[Values]\nPixel color=7\n");
        chmod(c.target.c_str(), 0640);
        std::filesystem::create_directories(root + "/Brannick");
        std::filesystem::create_symlink(c.link, settingsFile());

        RegistryKey* key = regOpenKey(keyPath);
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(regSetDword(key, "Register delay", 31));
        regCloseKey(key);

        EXPECT_TRUE(std::filesystem::is_symlink(settingsFile()));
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
    std::filesystem::create_symlink("tavik-settings", settingsFile());
    RegistryKey* key = regCreateKey(keyPath);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(regSetDword(key, "Register delay", 4));
    regCloseKey(key);
    EXPECT_TRUE(std::filesystem::is_symlink(settingsFile()));
    EXPECT_NE(readFile(root + "/Brannick/tavik-settings").find("Register delay=4"),
              std::string::npos);
    struct stat status;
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
    EXPECT_EQ(read, texts[std::size(texts) - 1]);
    regCloseKey(key);
}

TEST_F(RegistryTest, ReplacedGroupKeepsItsPlaceInTheFile) {
    // GLib reads an "Encoding" entry of the first group as the file's encoding: were [Key map]
    // moved to the end, [Values] would come first and the whole file would be refused.
    writeFile(settingsFile(), "[Key map]\nUp=82\nOld=1\n\n[Values]\nEncoding=by hand\n");
    RegistryKey* key = regOpenKey(keyPath);
    ASSERT_NE(key, nullptr);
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
    EXPECT_TRUE(regQueryString(key, "Values", "Encoding", &entry));
    EXPECT_EQ(entry, "by hand");
    regCloseKey(key);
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
    EXPECT_FALSE(regSetDword(key, "Register delay", 30));
    EXPECT_FALSE(regSetDword(key, "Pixel color", 1));
    std::uint32_t value = 0;
    EXPECT_TRUE(regQueryDword(key, "Register delay", &value));
    EXPECT_EQ(value, 9u);
    EXPECT_FALSE(regQueryDword(key, "Pixel color", &value));
    regCloseKey(key);
    EXPECT_EQ(readFile(file), "[Values]\nRegister delay=9\n");
}

} // namespace
