// The keys of a running rom beyond the keypad, as a user drives them. Shift with a slot key
// saves the running rom, the key alone loads it back exactly; a slot with nothing in it, or
// with a damaged file, says so and leaves the rom running as it was. The screenshot key writes
// a PNG image and says where.
#include "platform/sound/volume.h"
#include "play/state_file.h"
#include "presentation/notice.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "shell/play/rom_play.h"
#include "shell/play/state_slots.h"
#include "tests/shell/shell_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// V0 counts up, V1 counts the wraps of V0, and a sprite moves along: ADD V0, 1; SE V0, 0;
// JP 0x208; ADD V1, 1; LD I, 0x212; DRW V0, V1, 1; JP 0x200; at 0x212 the sprite's row.
const std::vector<std::uint8_t> countingRom = {0x70, 0x01, 0x30, 0x00, 0x12, 0x08, 0x71,
                                               0x01, 0xA2, 0x12, 0xD0, 0x11, 0x12, 0x00,
                                               0x00, 0x00, 0x00, 0x00, 0xF0, 0x00};

class EmulatorKeysTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        startRom(program, writeRom(countingRom).c_str());
        ASSERT_TRUE(emulating());
        runPasses(500);
    }

    // Presses the slot key (F1 for slot 1), with a shift key held for `save`, and runs the
    // loop up to the end of the pass that served it: the notice it puts up marks it.
    bool pressSlot(int slot, bool save) {
        return press(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + slot - 1), save);
    }

    bool press(SDL_Scancode key, bool save = false) {
        program.surround.notice.show(program.screen.renderer, "", {}, NoticeClock::now());
        if (save) {
            pushKey(SDL_SCANCODE_LSHIFT, SDL_KEYDOWN);
        }
        pressKey(key);
        if (save) {
            pushKey(SDL_SCANCODE_LSHIFT, SDL_KEYUP);
        }
        return runPassesUntil([this] { return !program.surround.notice.text().empty(); });
    }

    std::string slotPath(int slot) const { return stateSlotPath(loadedRomSha1(program), slot); }
};

TEST_F(EmulatorKeysTest, ShiftAndASlotKeySaveAndTheKeyAloneLoadsTheStateBackExactly) {
    ASSERT_TRUE(pressSlot(3, true));
    EXPECT_EQ(program.surround.notice.text(), "State saved in slot 3.");
    const MachineState saved = program.machine.state();
    // Named by the rom's SHA-1, under the data home.
    const std::string path = slotPath(3);
    EXPECT_EQ(path.rfind((folder / "data" / "Brannick" / "Tavik" / "states").string() + "/", 0), 0u)
        << path;
    EXPECT_EQ(fs::path(path).filename().string().size(), 40u + 6u) << path;
    ASSERT_TRUE(fs::is_regular_file(path));

    runPasses(3000);
    ASSERT_FALSE(program.machine.state() == saved) << "the rom ran on";
    ASSERT_TRUE(pressSlot(3, false));
    EXPECT_EQ(program.surround.notice.text(), "State of slot 3 loaded.");
    EXPECT_TRUE(program.machine.state() == saved);
    EXPECT_TRUE(emulating());
    // The file holds what was loaded: a valid state of this rom.
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const auto read = std::make_unique<MachineState>();
    std::optional<StatePlay> play;
    EXPECT_EQ(readStateFile(bytes.data(), bytes.size(), loadedRomSha1(program),
                            playedRomInfo(program), *read, play),
              "");
    EXPECT_TRUE(*read == saved);
    ASSERT_TRUE(play.has_value());
    EXPECT_EQ(play->instructionsPerFrame, program.loaded.instructionsPerFrame);
}

TEST_F(EmulatorKeysTest, AnEmptyOrDamagedSlotSaysSoAndTheRomRunsOn) {
    struct Case {
        int slot;
        const char* contents; // nothing: no file
        const char* text;
    };
    const Case cases[] = {
        {2, nullptr, "No state saved in slot 2 for this rom."},
        {9, "TVKSAVE", "The state of slot 9 was refused: not a Tavik save state."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.contents != nullptr) {
            fs::create_directories(fs::path(slotPath(c.slot)).parent_path());
            std::ofstream(slotPath(c.slot)) << c.contents;
        }
        const std::uint8_t counted = program.machine.V[0];
        ASSERT_TRUE(pressSlot(c.slot, false));
        EXPECT_EQ(program.surround.notice.text(), c.text);
        runPasses(10);
        EXPECT_NE(program.machine.V[0], counted) << "the rom runs on";
        EXPECT_TRUE(emulating());
    }
}

// A slot that is a symbolic link is never followed: the save is refused with its reason, and
// the link and what it names stay as they were (as root, a link to a system file would
// otherwise have that file replaced by a save state).
TEST_F(EmulatorKeysTest, ASlotThatIsALinkIsRefusedAndWhatItNamesIsKept) {
    const fs::path precious = folder / "precious";
    std::ofstream(precious) << "kept";
    fs::create_directories(fs::path(slotPath(4)).parent_path());
    fs::create_symlink(precious, slotPath(4));
    ASSERT_TRUE(pressSlot(4, true));
    EXPECT_EQ(program.surround.notice.text(),
              "The state could not be saved in slot 4: it is a symbolic link.");
    std::ifstream kept(precious);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    EXPECT_TRUE(fs::is_symlink(slotPath(4)));
    EXPECT_TRUE(emulating());
}

// A slot far larger than any state (a sparse file of 2 GB) is refused from its size, unread.
TEST_F(EmulatorKeysTest, ASlotLargerThanAnyStateIsRefusedUnread) {
    fs::create_directories(fs::path(slotPath(5)).parent_path());
    std::ofstream(slotPath(5)) << "TVKSAVE";
    fs::resize_file(slotPath(5), 2ULL << 30);
    ASSERT_TRUE(pressSlot(5, false));
    EXPECT_EQ(program.surround.notice.text(),
              "The state of slot 5 was refused: the file is too large to be a save state.");
    EXPECT_TRUE(emulating());
}

// The text of a key is a notice over the running rom: nothing waits for it, a key pressed
// while it shows acts at once, and its own text replaces the one up.
TEST_F(EmulatorKeysTest, AKeyPressedWhileANoticeShowsActsAtOnceAndReplacesIt) {
    ASSERT_TRUE(pressSlot(2, false));
    EXPECT_EQ(program.surround.notice.text(), "No state saved in slot 2 for this rom.");
    pressKey(SDL_SCANCODE_M);
    ASSERT_TRUE(runPassesUntil([] { return soundMuted(); })) << "the mute waited";
    EXPECT_EQ(program.surround.notice.text(), "Sound off");
    ASSERT_TRUE(pressSlot(4, true));
    EXPECT_EQ(program.surround.notice.text(), "State saved in slot 4.");
    EXPECT_EQ(menuPauses, std::vector<std::chrono::milliseconds>{}) << "the loop was held still";
    EXPECT_TRUE(emulating());
    setSoundMuted(false);
}

TEST_F(EmulatorKeysTest, F12WritesAPngImageAndSaysWhere) {
    // No pictures folder on this desktop: the screenshots go to Tavik's data folder.
    ASSERT_TRUE(press(SDL_SCANCODE_F12));
    const std::string shots = (folder / "data" / "Brannick" / "Tavik" / "screenshots").string();
    const std::string text = program.surround.notice.text();
    const std::string start = "Screenshot written to\n" + shots + "/tavik-";
    ASSERT_EQ(text.rfind(start, 0), 0u) << text;
    const std::string path = text.substr(text.find('\n') + 1);
    EXPECT_EQ(fs::path(path).extension(), ".png");
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    // A second one in the same second takes a name of its own.
    ASSERT_TRUE(press(SDL_SCANCODE_F12));
    EXPECT_NE(program.surround.notice.text(), text);
    EXPECT_EQ(std::distance(fs::directory_iterator(shots), fs::directory_iterator()), 2);
    EXPECT_TRUE(emulating());
}

// A rom that the database turns a quarter turn clockwise: its screenshot is the picture as the
// screen shows it, standing on its side, 32 cells wide and 64 tall.
std::optional<RomInfo> turnedLookup(const std::uint8_t*, std::size_t) {
    RomInfo info{"Turned", Profile::modernChip8, 12};
    info.quarterTurns = 1;
    return info;
}

std::uint32_t bigEndianAt(const std::vector<char>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + k]);
    }
    return value;
}

TEST_F(EmulatorKeysTest, F12OfATurnedRomWritesThePictureTurned) {
    setRomLookup(program, turnedLookup);
    program.playSettings.profile = {.automatic = true};
    startRom(program, writeRom(countingRom).c_str());
    setRomLookup(program, lookupRom);
    ASSERT_TRUE(emulating());
    runPasses(50);
    ASSERT_TRUE(press(SDL_SCANCODE_F12));
    const std::string text = program.surround.notice.text();
    std::ifstream file(text.substr(text.find('\n') + 1), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_GT(bytes.size(), 24u);
    // The header's width and height, after the signature and the chunk's length and type.
    EXPECT_EQ(bigEndianAt(bytes, 16), 32u * 16u);
    EXPECT_EQ(bigEndianAt(bytes, 20), 64u * 16u);
}

} // namespace
