#include "platform/graphics/scaling.h"
#include "platform/registry/registry.h"
#include "platform/sound/volume.h"
#include "presentation/critical_message.h"
#include "shell/app/program.h"
#include "shell/settings/play_settings.h"
#include "shell/settings/settings_store.h"
#include "tests/shell/options/scripted_dialog.h"
#include "tests/shell/options/settings_fixture.h"

#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* saveFailure =
    "Failed to save the options! Make sure you have proper write permissions in the registry!";

using SettingsStoreTest = SettingsTest;

TEST_F(SettingsStoreTest, LoadTakesWhatIsReadableAndFallsBackAsTheValuesDictate) {
    struct Case {
        const char* file; // nullptr: no file at all
        std::int32_t delay;
        std::uint32_t color;
    };
    // Each case starts from delay 33 and green, so that "kept" and "put back" differ.
    constexpr std::int32_t startDelay = 33;
    constexpr std::uint32_t startColor = 0xFF00FF00;
    const Case cases[] = {
        {nullptr, startDelay, startColor},
        {"not [a key file", startDelay, startColor},
        {"[Values]\nRegister delay=7\n", 20, 0xFFFF0000},
        {"[Values]\nRegister delay=100\nPixel color=4288243251\n", 100, 0xFF996633},
        {"[Values]\nRegister delay=0\nPixel color=4288243251\n", 0, 0xFF996633},
        {"[Values]\nPixel color=2148606515\n", startDelay, 0x80112233},
        {"[Values]\nRegister delay=-5\nPixel color=4288243251\n", startDelay, 0xFF996633},
        {"[Values]\nRegister delay=4294967295\nPixel color=4288243251\n", startDelay, 0xFF996633},
        {"[Values]\nRegister delay=fast\nPixel color=4288243251\n", startDelay, 0xFF996633},
        {"[Values]\nRegister delay=12\nPixel color=blue\n", 20, 0xFFFF0000},
        {"[Key map]\nUp=82\n", 20, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(settingsFile());
        if (c.file != nullptr) {
            writeFile(settingsFile(), c.file);
        }
        program.settings.registerDelay = startDelay;
        program.settings.pixelColor = startColor;
        loadSettings(program);
        const char* name = c.file != nullptr ? c.file : "(no file)";
        EXPECT_EQ(program.settings.registerDelay, c.delay) << name;
        EXPECT_EQ(program.settings.pixelColor, c.color) << name;
        if (c.file == nullptr) {
            EXPECT_FALSE(std::filesystem::exists(settingsFile())) << "loading wrote a file";
        } else {
            EXPECT_EQ(readFile(settingsFile()), c.file) << "loading changed the file";
        }
    }
}

TEST_F(SettingsStoreTest, FirstSaveCreatesTheKeyAndBothValuesRoundTrip) {
    ScriptedDialog owner(nullptr, nullptr);
    program.settings.pixelColor = 0xFF996633;
    saveSettings(program, 17, owner);
    EXPECT_TRUE(owner.boxes.empty());
    EXPECT_EQ(stored("Register delay"), 17u);
    EXPECT_EQ(stored("Pixel color"), 0xFF996633u);

    program.settings = Settings{};
    loadSettings(program);
    EXPECT_EQ(program.settings.registerDelay, 17);
    EXPECT_EQ(program.settings.pixelColor, 0xFF996633u);
}

TEST_F(SettingsStoreTest, SaveReplacesAnUnparsableFileAndKeepsOtherGroups) {
    ScriptedDialog owner(nullptr, nullptr);
    writeFile(settingsFile(), "not [a key file");
    testing::internal::CaptureStderr();
    saveSettings(program, 40, owner);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(owner.boxes.empty());
    EXPECT_EQ(stored("Register delay"), 40u);
    EXPECT_EQ(readFile(settingsFile() + ".broken"), "not [a key file")
        << "the hand-written file was lost";
    EXPECT_NE(said.find(settingsFile() + ".broken"), std::string::npos) << said;

    RegistryKey* key = regOpenKey(settingsKey);
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(regSetGroup(key, "Key map", {{"Up", "82"}}));
    regCloseKey(key);
    saveSettings(program, 3, owner);
    key = regOpenKey(settingsKey);
    ASSERT_NE(key, nullptr);
    std::string up;
    EXPECT_TRUE(regQueryString(key, "Key map", "Up", &up));
    regCloseKey(key);
    EXPECT_EQ(stored("Register delay"), 3u);
}

TEST_F(SettingsStoreTest, KeyThatCannotBeCreatedShowsTheFailureBoxOverTheDialog) {
    writeFile(root + "/blocker", "a file where the key's directory must go");
    setenv("XDG_CONFIG_HOME", (root + "/blocker/config").c_str(), 1);
    ScriptedDialog owner(nullptr, nullptr);
    saveSettings(program, 12, owner);
    ASSERT_EQ(owner.boxes.size(), 1u);
    EXPECT_EQ(owner.boxes[0].text, saveFailure);
    EXPECT_EQ(owner.boxes[0].caption, "Tavik");
    EXPECT_EQ(owner.boxes[0].icon, BoxIcon::Error);
}

TEST_F(SettingsStoreTest, FifoAsTheSettingsFileLeavesTheDefaultsWithoutWaitingAndIsKept) {
    alarm(60); // opening a FIFO for reading would wait for a writer for ever
    std::filesystem::create_directories(root + "/Brannick");
    ASSERT_EQ(mkfifo(settingsFile().c_str(), 0600), 0);
    program.settings.registerDelay = 33;
    loadSettings(program);
    EXPECT_EQ(program.settings.registerDelay, 33);
    ScriptedDialog owner(nullptr, nullptr);
    testing::internal::CaptureStderr();
    saveSettings(program, 8, owner);
    testing::internal::GetCapturedStderr();
    alarm(0);
    EXPECT_TRUE(owner.boxes.empty());
    EXPECT_EQ(stored("Register delay"), 8u);
    struct stat status;
    ASSERT_EQ(lstat((settingsFile() + ".broken").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// One OK is one write: a new file renamed into the settings file's place, holding both values.
TEST_F(SettingsStoreTest, BothValuesAreSavedInOneWrite) {
    writeFile(settingsFile(), "[Values]\nRegister delay=9\nPixel color=1\n");
    // The temporary files' creations come between the renames: inotify merges two identical
    // events in a row into one.
    int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, (root + "/Brannick").c_str(), IN_CREATE | IN_MOVED_TO), 0);
    ScriptedDialog owner(nullptr, nullptr);
    program.settings.pixelColor = 0xFF996633;
    program.playSettings.timing = Timing::realTime;
    saveSettings(program, 21, owner);
    int writes = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;) {
        for (char* at = events; at < events + got;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            writes += (event->mask & IN_MOVED_TO) != 0 && std::string(event->name) == "Tavik.conf";
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(stored("Register delay"), 21u);
    EXPECT_EQ(stored("Pixel color"), 0xFF996633u);
    EXPECT_EQ(storedText("Timing"), "Real time");
}

// Each of the four values of timing and profile is read on its own: one that is missing or
// unreadable is its own default, whatever the others and the two old values hold.
TEST_F(SettingsStoreTest, PlaySettingsLoadEachOnItsOwnAndDefaultWhenUnreadable) {
    struct Case {
        const char* file;
        PlaySettings expected;
    };
    const PlaySettings defaults;
    const Case cases[] = {
        {"[Values]\nRegister delay=7\nPixel color=1\n", defaults},
        {"[Values]\nTiming=Real time\nInstructions per frame=15\nProfile=chip48\n"
         "Fallback profile=schip1.1\n",
         {Timing::realTime, 15, {.profile = Profile::chip48}, Profile::superChip11}},
        {"[Values]\nTiming=Classic\nInstructions per frame=Automatic\nProfile=Automatic\n"
         "Fallback profile=tavik\n",
         {Timing::classic, std::nullopt, {.automatic = true}, Profile::tavik}},
        // A file from before Automatic timing keeps what it stores.
        {"[Values]\nTiming=Classic\nProfile=tavik\n",
         {Timing::classic, std::nullopt, {.profile = Profile::tavik}, Profile::tavik}},
        {"[Values]\nTiming=Automatic\nProfile=schip1.0\n",
         {automaticTiming, std::nullopt, {.profile = Profile::superChip10}, Profile::tavik}},
        {"[Values]\nInstructions per frame=1\n", {.instructionsPerFrame = 1}},
        {"[Values]\nInstructions per frame=10000\n", {.instructionsPerFrame = 10000}},
        {"[Values]\nTiming=real time\nInstructions per frame=0\nProfile=CHIP-48\n"
         "Fallback profile=Automatic\n",
         defaults},
        {"[Values]\nTiming=\nInstructions per frame=10001\nProfile=auto\n"
         "Fallback profile=chip8 \n",
         defaults},
        {"[Values]\nInstructions per frame=-3\nProfile=chip8-modern\n",
         {.profile = {.profile = Profile::modernChip8}}},
        {"[Values]\nInstructions per frame=12 frames\nFallback profile=chip8\n",
         {.fallbackProfile = Profile::originalChip8}},
        // A broken colour puts the old two back; the new four stand apart from it.
        {"[Values]\nPixel color=blue\nTiming=Real time\n", {.timing = Timing::realTime}},
        {"[Timing]\nTiming=Real time\n", defaults},
    };
    for (const Case& c : cases) {
        writeFile(settingsFile(), c.file);
        program.playSettings = {
            Timing::realTime, 99, {.profile = Profile::chip48}, Profile::chip48};
        loadSettings(program);
        EXPECT_EQ(program.playSettings.timing, c.expected.timing) << c.file;
        EXPECT_EQ(program.playSettings.instructionsPerFrame, c.expected.instructionsPerFrame)
            << c.file;
        EXPECT_EQ(program.playSettings.profile, c.expected.profile) << c.file;
        EXPECT_EQ(program.playSettings.fallbackProfile, c.expected.fallbackProfile) << c.file;
        EXPECT_EQ(readFile(settingsFile()), c.file) << "loading changed the file";
    }
}

// The volume comes back as it was saved; one missing or past 100 % is the full volume.
TEST_F(SettingsStoreTest, TheVolumeLoadsOnItsOwnWithinItsRange) {
    const std::pair<const char*, int> cases[] = {
        {"[Values]\nVolume=0\n", 0},
        {"[Values]\nVolume=100\n", 100},
        {"[Values]\nVolume=42\nPixel color=blue\n", 42},
        {"[Values]\nVolume=101\n", defaultVolume},
        {"[Values]\nVolume=loud\n", defaultVolume},
        {"[Values]\nRegister delay=7\n", defaultVolume},
    };
    for (const auto& [file, volume] : cases) {
        writeFile(settingsFile(), file);
        setSoundVolume(13);
        loadSettings(program);
        EXPECT_EQ(soundVolume(), volume) << file;
    }
    ScriptedDialog owner(nullptr, nullptr);
    setSoundVolume(77);
    saveSettings(program, 20, owner);
    setSoundVolume(defaultVolume);
    loadSettings(program);
    EXPECT_EQ(soundVolume(), 77);
    EXPECT_EQ(stored("Volume"), 77u);
    setSoundVolume(defaultVolume);
}

// Whole-number scaling and the return to the menu after a fault are on only where the file
// stores 1.
TEST_F(SettingsStoreTest, SwitchesLoadOnlyFromAStoredOne) {
    const auto faultToMenu = [](Program& program) {
        return program.criticalMessage.messageEnd() == MessageEnd::message;
    };
    const struct {
        const char* value;
        bool (*on)(Program&);
    } switches[] = {{"Whole-number scaling", [](Program&) { return graphicsWholeNumberScaling(); }},
                    {"Return to the menu after a fault", faultToMenu}};
    const std::pair<const char*, bool> cases[] = {
        {"1", true}, {"0", false}, {"2", false}, {"yes", false}, {nullptr, false},
    };
    for (const auto& option : switches) {
        for (const auto& [text, on] : cases) {
            const std::string file =
                text == nullptr ? std::string("[Values]\nVolume=5\n")
                                : std::string("[Values]\n") + option.value + "=" + text + "\n";
            writeFile(settingsFile(), file);
            graphicsSetWholeNumberScaling(!on);
            program.criticalMessage.setMessageEnd(on ? MessageEnd::program : MessageEnd::message);
            loadSettings(program);
            EXPECT_EQ(option.on(program), on) << file;
        }
    }
    graphicsSetWholeNumberScaling(false);
    program.criticalMessage.setMessageEnd(MessageEnd::program);
}

// Every profile and both ends of the count come back as they were saved, in one write with the
// delay and the colour; the defaults are written as their texts.
TEST_F(SettingsStoreTest, PlaySettingsRoundTripWithTheOldValues) {
    ScriptedDialog owner(nullptr, nullptr);
    saveSettings(program, 20, owner);
    EXPECT_EQ(storedText("Timing"), "Automatic");
    EXPECT_EQ(storedText("Instructions per frame"), "Automatic");
    EXPECT_EQ(storedText("Profile"), "Automatic");
    EXPECT_EQ(storedText("Fallback profile"), "tavik");

    std::vector<PlaySettings> saved;
    for (const ProfileInfo& info : profiles) {
        saved.push_back({Timing::realTime, 1, {.profile = info.profile}, info.profile});
        saved.push_back({Timing::classic, 10000, {.automatic = true}, info.profile});
        saved.push_back({automaticTiming, std::nullopt, {.profile = info.profile}, info.profile});
    }
    for (const PlaySettings& play : saved) {
        program.playSettings = play;
        program.settings.pixelColor = 0xFF996633;
        saveSettings(program, 9, owner);
        program.playSettings = PlaySettings{};
        program.settings = Settings{};
        loadSettings(program);
        EXPECT_TRUE(program.playSettings == play) << profileInfo(play.fallbackProfile).name;
        EXPECT_EQ(program.settings.registerDelay, 9);
        EXPECT_EQ(program.settings.pixelColor, 0xFF996633u);
    }
    EXPECT_TRUE(owner.boxes.empty());
}

// The save runs in a child that cannot write to the key's directory (an unprivileged user,
// since root writes anywhere); the parent then reads what is stored.
TEST_F(SettingsStoreTest, FailedSaveInAReadOnlyDirectoryLosesNothingStoredBefore) {
    const std::string before = "[Key map]\nUp=82\n\n[Values]\nRegister delay=9\nPixel "
                               "color=4278255360\n";
    writeFile(settingsFile(), before);
    chmod(root.c_str(), 0755);
    chmod((root + "/Brannick").c_str(), 0555);
    chmod(settingsFile().c_str(), 0644);

    const pid_t child = startChild(
        [this] {
            ScriptedDialog owner(nullptr, nullptr);
            program.settings.pixelColor = 0xFF123456;
            saveSettings(program, 25, owner);
            return owner.boxes.size() == 1 && owner.boxes[0].text == saveFailure ? 0 : 1;
        },
        true);
    EXPECT_EQ(waitChild(child), 0) << "1: no failure box, 3: could not drop privileges";
    EXPECT_EQ(readFile(settingsFile()), before);
    loadSettings(program);
    EXPECT_EQ(program.settings.registerDelay, 9);
    EXPECT_EQ(program.settings.pixelColor, 0xFF00FF00u);
}

// Two windows of Tavik share the file: each save writes only what its own user changed, into
// the file as it is then, so the other window's values stay. A save with nothing changed
// writes nothing.
TEST_F(SettingsStoreTest, SaveWritesOnlyWhatChangedIntoTheFileAsItIsNow) {
    writeFile(settingsFile(), "[Values]\nRegister delay=0x10\nPixel color=4278255360\n");
    loadSettings(program);
    ScriptedDialog owner(nullptr, nullptr);
    saveSettings(program, 16, owner);
    EXPECT_EQ(readFile(settingsFile()), "[Values]\nRegister delay=0x10\nPixel color=4278255360\n")
        << "nothing changed, yet the file was written";

    // The other window stores its colour, its timing and its key map meanwhile.
    RegistryKey* other = regOpenKey(settingsKey);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(regSetValues(other, {{"Pixel color", "4288243251"}, {"Timing", "Real time"}}));
    ASSERT_TRUE(regSetGroup(other, "Key map", {{"Up", "82"}}));
    regCloseKey(other);

    program.playSettings.fallbackProfile = Profile::chip48;
    saveSettings(program, 33, owner);
    EXPECT_TRUE(owner.boxes.empty());
    EXPECT_EQ(stored("Register delay"), 33u);
    EXPECT_EQ(storedText("Fallback profile"), "chip48");
    EXPECT_EQ(stored("Pixel color"), 0xFF996633u) << "the other window's colour was lost";
    EXPECT_EQ(storedText("Timing"), "Real time") << "the other window's timing was lost";
    RegistryKey* key = regOpenKey(settingsKey);
    ASSERT_NE(key, nullptr);
    std::string up;
    EXPECT_TRUE(regQueryString(key, "Key map", "Up", &up));
    regCloseKey(key);

    // This window's own colour, changed now, is stored over the other's.
    program.settings.pixelColor = 0xFF123456;
    saveSettings(program, 33, owner);
    EXPECT_EQ(stored("Pixel color"), 0xFF123456u);
    EXPECT_EQ(stored("Register delay"), 33u);
}

// A save remembers what it wrote: a value this window saved once, and another window changed
// after, stays as the other window left it when this window next saves something else.
TEST_F(SettingsStoreTest, ASavedValueIsKnownSoTheNextSaveLeavesTheOtherWindowsChange) {
    writeFile(settingsFile(), "[Values]\nRegister delay=16\nPixel color=4278255360\n");
    loadSettings(program);
    ScriptedDialog owner(nullptr, nullptr);
    program.playSettings.fallbackProfile = Profile::chip48;
    saveSettings(program, 33, owner);
    ASSERT_EQ(stored("Register delay"), 33u);

    // The other window stores its delay and fallback profile meanwhile.
    RegistryKey* other = regOpenKey(settingsKey);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(regSetValues(other, {{"Register delay", "9"}, {"Fallback profile", "schip1.1"}}));
    regCloseKey(other);

    program.settings.pixelColor = 0xFF123456;
    saveSettings(program, 33, owner);
    EXPECT_TRUE(owner.boxes.empty());
    EXPECT_EQ(stored("Pixel color"), 0xFF123456u);
    EXPECT_EQ(stored("Register delay"), 9u) << "the save wrote its old delay again";
    EXPECT_EQ(storedText("Fallback profile"), "schip1.1")
        << "the save wrote its old fallback profile again";
}

// Another Tavik that keeps the file's lock makes a save fail after a moment, with a box that
// says so, rather than hang; once the lock is free the save goes through.
TEST_F(SettingsStoreTest, SaveWhileAnotherTavikKeepsTheFileBusyFailsWithItsOwnBox) {
    alarm(60);
    writeFile(settingsFile(), "[Values]\nRegister delay=9\n");
    // Another Tavik's save holds the lock on the settings file's folder.
    const int holder = open((root + "/Brannick").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    ScriptedDialog owner(nullptr, nullptr);
    saveSettings(program, 12, owner);
    ASSERT_EQ(owner.boxes.size(), 1u);
    EXPECT_EQ(owner.boxes[0].text, "Failed to save the options! Another Tavik window kept the "
                                   "settings file busy; please try again.");
    EXPECT_EQ(owner.boxes[0].icon, BoxIcon::Error);
    EXPECT_EQ(readFile(settingsFile()), "[Values]\nRegister delay=9\n");

    close(holder);
    saveSettings(program, 12, owner);
    alarm(0);
    EXPECT_EQ(owner.boxes.size(), 1u);
    EXPECT_EQ(stored("Register delay"), 12u);
}

} // namespace
