#include "platform/dialogs/dialogs_none.h"
#include "platform/rom_file/rom_file.h"
#include "platform/window/window.h"
#include "presentation/display_frame.h"
#include "presentation/overlay.h"
#include "presentation/renderer.h"
#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "shell/menu/recent_rom.h"
#include "shell/settings/rom_folder.h"
#include "tests/shell/dialog_doubles.h"
#include "tests/shell/shell_fixture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace {

using std::chrono::milliseconds;

const std::vector<std::uint8_t> idleRom = {0x12, 0x00};
// V0 counts up forever: ADD V0, 1; JP 0x200.
const std::vector<std::uint8_t> countingRom = {0x70, 0x01, 0x12, 0x00};

// Whether the last frame drawn is black from edge to edge: a dark display, and no text.
bool screenIsBlack(const Program& program) {
    std::vector<std::uint32_t> pixels(backBufferWidth * backBufferHeight);
    graphicsReadBackBuffer(program.screen.renderer.device, pixels.data());
    return std::all_of(pixels.begin(), pixels.end(),
                       [](std::uint32_t pixel) { return (pixel & 0x00FFFFFF) == 0; });
}

bool cursorVisible() {
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

// One menu pass with `key` pressed (or nothing, for SDL_SCANCODE_UNKNOWN).
void menuPass(Program& program, SDL_Scancode key) {
    if (key != SDL_SCANCODE_UNKNOWN) {
        pressKey(key);
    }
    runMenuPass(program);
}

TEST(MenuText, IsTheSixEntriesOneALine) {
    EXPECT_STREQ(menuText, "Load rom\nClose rom\nResume emulation\nConfigure keys\nOptions\nQuit");
}

struct MoveCase {
    int from;
    SDL_Scancode key;
    int to;
};

void PrintTo(const MoveCase& move, std::ostream* out) {
    *out << move.from << " " << SDL_GetScancodeName(move.key) << " " << move.to;
}

class MenuMoveTest : public ShellTest, public testing::WithParamInterface<MoveCase> {};

// Up and down wrap around; keypad keys, the library's two actions without a role, keys that
// no action has and no key at all leave the highlight where it is. The menu is drawn anew on
// every pass either way.
TEST_P(MenuMoveTest, MovesTheHighlight) {
    const MoveCase& c = GetParam();
    program.menuSelection = c.from;
    menuPass(program, c.key);
    EXPECT_EQ(program.menuSelection, c.to);
    EXPECT_STREQ(program.screen.overlay.messageText, menuText);
    EXPECT_FALSE(emulating());
    EXPECT_FALSE(program.flags.stopRequested);
    EXPECT_FALSE(cursorVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuMoveTest,
    testing::Values(MoveCase{0, SDL_SCANCODE_UP, 5}, MoveCase{5, SDL_SCANCODE_DOWN, 0},
                    MoveCase{3, SDL_SCANCODE_UP, 2}, MoveCase{3, SDL_SCANCODE_DOWN, 4},
                    MoveCase{2, SDL_SCANCODE_X, 2}, MoveCase{2, SDL_SCANCODE_V, 2},
                    MoveCase{2, SDL_SCANCODE_LEFT, 2}, MoveCase{2, SDL_SCANCODE_RIGHT, 2},
                    MoveCase{4, SDL_SCANCODE_F11, 4}, MoveCase{1, SDL_SCANCODE_UNKNOWN, 1}));

struct EntryCase {
    const char* name;
    int entry;
    bool romLoaded;
    const char* feedback; // what stays on screen after the entry; the menu for none
    int pauseMs;
    bool romLoadedAfter;
    bool emulatingAfter;
};

void PrintTo(const EntryCase& entry, std::ostream* out) {
    *out << entry.name;
}

class MenuEntryTest : public ShellTest, public testing::WithParamInterface<EntryCase> {};

// Every entry but "Load rom", with and without a rom: its text, its pause, and what it leaves.
TEST_P(MenuEntryTest, RunsTheEntry) {
    const EntryCase& c = GetParam();
    if (c.romLoaded) {
        program.romLoaded = loadRomFile(program.machine, writeRom(idleRom).c_str());
        ASSERT_TRUE(program.romLoaded);
    }
    program.menuSelection = c.entry;
    menuPass(program, SDL_SCANCODE_RETURN);
    EXPECT_EQ(menuPauses, c.pauseMs == 0 ? std::vector<milliseconds>{}
                                         : std::vector<milliseconds>{milliseconds(c.pauseMs)});
    EXPECT_STREQ(program.screen.overlay.messageText, c.feedback ? c.feedback : menuText);
    EXPECT_EQ(program.romLoaded, c.romLoadedAfter);
    EXPECT_EQ(emulating(), c.emulatingAfter);
    EXPECT_FALSE(program.flags.stopRequested);
    EXPECT_EQ(program.menuSelection, c.entry);
    EXPECT_FALSE(cursorVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, MenuEntryTest,
    testing::Values(EntryCase{"CloseWithRom", 1, true, "Your wish is my law! Done!", 2000, false,
                              false},
                    EntryCase{"CloseWithoutRom", 1, false, "No rom loaded!", 2000, false, false},
                    EntryCase{"ResumeWithRom", 2, true, "Okidokie...", 1000, true, true},
                    EntryCase{"ResumeWithoutRom", 2, false, "No rom loaded!", 2000, false, false},
                    EntryCase{"ConfigureKeysWithRom", 3, true, "Wait!", 0, true, false},
                    EntryCase{"ConfigureKeysWithoutRom", 3, false, "Wait!", 0, false, false},
                    EntryCase{"OptionsWithRom", 4, true, nullptr, 0, true, false},
                    EntryCase{"OptionsWithoutRom", 4, false, nullptr, 0, false, false}),
    [](const testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

// "Close rom" twice: done the first time, nothing to close the second.
TEST_F(ShellTest, CloseRomTwice) {
    program.romLoaded = loadRomFile(program.machine, writeRom(idleRom).c_str());
    program.menuSelection = 1;
    menuPass(program, SDL_SCANCODE_RETURN);
    EXPECT_STREQ(program.screen.overlay.messageText, "Your wish is my law! Done!");
    menuPass(program, SDL_SCANCODE_RETURN);
    EXPECT_STREQ(program.screen.overlay.messageText, "No rom loaded!");
}

// The key configuration and the Options dialog are open with the cursor shown.
TEST_F(ShellTest, DialogsShowTheCursor) {
    program.menuSelection = 3;
    menuPass(program, SDL_SCANCODE_RETURN);
    ASSERT_EQ(dialogScript.boxes.size(), 1u); // the configuration saying it cannot open here
    EXPECT_TRUE(dialogScript.boxes[0].cursorVisible);
    program.menuSelection = 4;
    menuPass(program, SDL_SCANCODE_RETURN);
    EXPECT_EQ(dialogScript.optionsDialogCursor, std::vector<bool>{true});
    EXPECT_FALSE(cursorVisible());
}

// The window closed while a dialog is open: the dialog ends, the menu pass finishes and the
// loop ends with it.
TEST_F(ShellTest, WindowClosedUnderADialogEndsTheLoop) {
    dialogScript.closeWindowUnderOptions = true;
    program.menuSelection = 4;
    pressKey(SDL_SCANCODE_RETURN);
    runMainLoop(program); // returns once the pass that ran the dialog is over
    EXPECT_TRUE(program.flags.exitRequested);
    EXPECT_EQ(dialogScript.optionsDialogCursor.size(), 1u);
    EXPECT_FALSE(cursorVisible());
}

// "Quit" and the escape action: the farewell, held for 2 s, the loop's end and the window
// hidden, whichever entry is highlighted.
TEST_F(ShellTest, QuitAndEscapeEndTheMenu) {
    for (const auto& [entry, key] :
         {std::pair{5, SDL_SCANCODE_RETURN}, std::pair{1, SDL_SCANCODE_ESCAPE}}) {
        program.flags.stopRequested = false;
        showMainWindow();
        program.menuSelection = entry;
        menuPauses.clear();
        menuPass(program, key);
        EXPECT_EQ(menuPauses, std::vector<milliseconds>{milliseconds(2000)});
        EXPECT_STREQ(program.screen.overlay.messageText,
                     "Thanks for using Tavik!\nNow hang on while it terminates...");
        EXPECT_TRUE(program.flags.stopRequested);
        EXPECT_NE(SDL_GetWindowFlags(mainWindow) & SDL_WINDOW_HIDDEN, 0u);
        EXPECT_EQ(program.menuSelection, entry);
    }
}

class LoadRomTest : public ShellTest {
  protected:
    void selectLoadRom() {
        program.menuSelection = 0;
        menuPass(program, SDL_SCANCODE_RETURN);
    }
};

// A picked rom is loaded and started; the dialog was open with the cursor shown and opens the
// next time with an empty name.
TEST_F(LoadRomTest, PickedRomStarts) {
    const std::vector<std::uint8_t> rom = {0x60, 0x2A, 0x12, 0x02};
    dialogScript.fileAnswers = {writeRom(rom), writeRom(idleRom, "other.ch8")};
    selectLoadRom();
    EXPECT_TRUE(program.romLoaded);
    EXPECT_TRUE(emulating());
    EXPECT_TRUE(std::equal(rom.begin(), rom.end(), program.machine.memory + 0x200));
    EXPECT_FALSE(cursorVisible());
    runPasses(3);
    EXPECT_EQ(program.machine.V[0], 0x2A);

    program.runState = RunState::menu;
    selectLoadRom(); // the running rom is closed and the other one loaded into a reset machine
    EXPECT_TRUE(emulating());
    EXPECT_EQ(program.machine.V[0], 0);
    EXPECT_EQ(program.machine.memory[0x200], 0x12);
    ASSERT_EQ(dialogScript.fileDialogCalls.size(), 2u);
    for (const FileDialogCall& call : dialogScript.fileDialogCalls) {
        EXPECT_EQ(call.pathOnEntry, "");
        EXPECT_TRUE(call.cursorVisible);
    }
}

// The dialog opens where the demo rom is, then in the folder of the last rom loaded; a rom
// that is refused does not move it.
TEST_F(LoadRomTest, NextDialogOpensWhereTheLastLoadedRomWas) {
    std::filesystem::create_directories(folder / "games");
    std::filesystem::create_directories(folder / "refused");
    dialogScript.fileAnswers = {writeRomFile(folder / "games", idleRom),
                                writeRomFile(folder / "refused", {0x2A, 0x2A, 0x12, 0x00}),
                                std::nullopt};
    selectLoadRom();
    ASSERT_TRUE(emulating());
    program.runState = RunState::menu;
    selectLoadRom();
    EXPECT_FALSE(emulating()) << "the refused rom does not start";
    selectLoadRom();
    ASSERT_EQ(dialogScript.fileDialogCalls.size(), 3u);
    EXPECT_EQ(dialogScript.fileDialogCalls[0].startFolder, demoRomFolder());
    EXPECT_EQ(dialogScript.fileDialogCalls[1].startFolder, (folder / "games").string());
    EXPECT_EQ(dialogScript.fileDialogCalls[2].startFolder, (folder / "games").string());
}

// Each rom accepted goes to the desktop's recent files as it starts, from another thread, while
// it runs: picked or given by the program, and a rom restarted goes once; a refused one does not
// go.
TEST_F(LoadRomTest, AcceptedRomsAloneGoToTheRecentFilesAsTheyStart) {
    std::mutex lock;
    std::vector<std::string> recent;
    setRecentRomHandler([&](const char* path) {
        std::lock_guard guard(lock);
        recent.emplace_back(path);
    });
    const auto added = [&] {
        std::lock_guard guard(lock);
        return recent;
    };
    const std::string picked = writeRom(idleRom, "picked.ch8");
    const std::string given = writeRom(idleRom, "given.ch8");
    dialogScript.fileAnswers = {writeRom({0x2A, 0x2A, 0x12, 0x00}, "refused.ch8"), picked};
    selectLoadRom();
    runPasses(1);
    selectLoadRom();
    ASSERT_TRUE(emulating());
    ASSERT_TRUE(runPassesUntil([&] { return !added().empty(); }));
    EXPECT_EQ(added(), std::vector<std::string>{picked}) << "the refused rom was added";
    EXPECT_TRUE(emulating());
    EXPECT_TRUE(startRom(program, given.c_str()));
    EXPECT_TRUE(startRom(program, given.c_str()));
    ASSERT_TRUE(runPassesUntil([&] { return added().size() == 2; }));
    // The program's end waits for the thread, so nothing can come after it.
    program.recentRoms.stop();
    setRecentRomHandler(nullptr);
    EXPECT_EQ(added(), (std::vector<std::string>{picked, given}));
}

// With a rom stopped by the escape action, "Load rom" then Cancel or a refused file keeps the
// stopped rom exactly as it was: "Resume emulation" carries on with it.
TEST_F(LoadRomTest, CancelOrARefusedFileKeepsTheStoppedRom) {
    // A FIFO without a writer would hold a plain open for ever.
    const std::string fifo = (folder / "fifo.ch8").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::optional<std::string>> answers = {
        std::nullopt,
        writeRom({}, "empty.ch8"),
        writeRom({0x2A, 0x2A, 0x12, 0x00}, "stars.ch8"),
        (folder / "missing.ch8").string(),
        fifo,
        folder.string(),
    };
    startRom(program, writeRom(countingRom).c_str());
    runPasses(10);
    pressKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(runPassesUntil([this] { return !emulating(); }));
    const Machine stopped = program.machine;
    dialogScript.fileAnswers.assign(answers.begin(), answers.end());
    for (std::size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(i);
        selectLoadRom();
        EXPECT_TRUE(program.romLoaded);
        EXPECT_FALSE(emulating());
        EXPECT_EQ(std::memcmp(&stopped, &program.machine, sizeof program.machine), 0);
    }
    ASSERT_EQ(dialogScript.boxes.size(), 5u) << "one box for each refused file";
    EXPECT_EQ(dialogScript.boxes[0].text, "Rom is empty: the file holds no bytes.");
    EXPECT_EQ(dialogScript.boxes[3].text, "Cannot open rom: not a regular file.");
    EXPECT_EQ(dialogScript.boxes[4].text, "Cannot open rom: not a regular file.") << "a folder";
    program.menuSelection = 2;
    menuPass(program, SDL_SCANCODE_RETURN);
    EXPECT_STREQ(program.screen.overlay.messageText, "Okidokie...");
    EXPECT_TRUE(emulating());
    runPasses(2);
    EXPECT_EQ(program.machine.V[0], stopped.V[0] + 1);
}

// A file that begins with "**" is refused with its box before anything is loaded; the menu
// stays and the image never runs.
TEST_F(LoadRomTest, RefusedRomStaysInTheMenu) {
    dialogScript.fileAnswers = {writeRom({0x2A, 0x2A, 0x12, 0x00})};
    selectLoadRom();
    EXPECT_FALSE(program.romLoaded);
    EXPECT_FALSE(emulating());
    ASSERT_EQ(dialogScript.boxes.size(), 1u);
    EXPECT_EQ(dialogScript.boxes[0].text, "Corrupt rom or not a chip8 rom.");
    EXPECT_EQ(program.machine.memory[0x200], 0);
    runPasses(5);
    EXPECT_EQ(program.machine.pc, 0x200u);
    EXPECT_FALSE(emulating());
}

// A rom that waits for a key before it draws shows its dark display as soon as it starts and as
// soon as it resumes: neither the menu nor "Okidokie..." stays on the screen while it runs.
TEST_F(LoadRomTest, StartedOrResumedRomShowsItsDisplayAtOnce) {
    dialogScript.fileAnswers = {writeRom({0xF0, 0x0A, 0x00, 0xFD})}; // LD V0, K; EXIT
    std::uint64_t menuPresented = 0;
    ASSERT_TRUE(runUntilTheScreenRests(&menuPresented));
    selectLoadRom();
    ASSERT_TRUE(emulating());
    EXPECT_GT(graphicsFramesPresented(program.screen.renderer.device), menuPresented)
        << "the menu is still shown";
    EXPECT_TRUE(screenIsBlack(program));

    runPasses(3);
    pressKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(runPassesUntil([this] { return !emulating(); }));
    runPasses(1);
    EXPECT_FALSE(screenIsBlack(program)) << "the menu is back";
    program.menuSelection = 2; // "Resume emulation"
    menuPass(program, SDL_SCANCODE_RETURN);
    EXPECT_STREQ(program.screen.overlay.messageText, "Okidokie...");
    ASSERT_TRUE(emulating());
    EXPECT_TRUE(screenIsBlack(program)) << "Okidokie... is still shown";
}

// Presses that reach the input library in one pump of SDL's events, as fast key presses do,
// are each handled, one a pass, in the order they came.
TEST_F(ShellTest, PressesInABurstAreEachHandledInOrder) {
    runPasses(3);
    program.menuSelection = 0;
    for (int i = 0; i < 3; ++i) {
        pressKey(SDL_SCANCODE_DOWN);
    }
    ASSERT_TRUE(runPassesUntil([this] { return program.menuSelection == 3; }));
    runPasses(10);
    EXPECT_EQ(program.menuSelection, 3);

    program.menuSelection = 0;
    pressKey(SDL_SCANCODE_DOWN);
    pressKey(SDL_SCANCODE_DOWN);
    pressKey(SDL_SCANCODE_RETURN); // "Resume emulation" with no rom loaded
    ASSERT_TRUE(runPassesUntil([this] {
        return std::string_view(program.screen.overlay.messageText) == "No rom loaded!";
    }));
    EXPECT_EQ(program.menuSelection, 2);
    EXPECT_FALSE(program.flags.stopRequested);
}

// A gamepad at the menu: the D-pad's up and down move the highlight and A selects, as the
// arrows and Return do; the pad's other buttons (B here) leave the menu alone.
TEST_F(ShellTest, TheGamepadsDirectionsAndAButtonDriveTheMenu) {
    const auto tap = [](SDL_GameControllerButton button) {
        for (const Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.cbutton.button = static_cast<Uint8>(button);
            event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&event);
        }
    };
    runPasses(3);
    const struct {
        int from;
        SDL_GameControllerButton button;
        int to;
    } moves[] = {
        {0, SDL_CONTROLLER_BUTTON_DPAD_UP, 5},   {5, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0},
        {3, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 4}, {3, SDL_CONTROLLER_BUTTON_B, 3},
        {3, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 3},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.button);
        program.menuSelection = move.from;
        tap(move.button);
        runPasses(3);
        EXPECT_EQ(program.menuSelection, move.to);
        EXPECT_FALSE(emulating());
    }
    program.menuSelection = 1;
    tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tap(SDL_CONTROLLER_BUTTON_A); // "Resume emulation" with no rom loaded
    ASSERT_TRUE(runPassesUntil([this] {
        return std::string_view(program.screen.overlay.messageText) == "No rom loaded!";
    }));
    EXPECT_EQ(program.menuSelection, 2);
}

// With nothing pressed the menu rests: once its frame is on screen and the window has settled,
// passes draw nothing. A press draws it anew at once, and so does anything else presented.
TEST_F(ShellTest, MenuDrawsOnlyWhatChanged) {
    std::uint64_t presented = 0;
    ASSERT_TRUE(runUntilTheScreenRests(&presented));
    runPasses(50);
    EXPECT_EQ(graphicsFramesPresented(program.screen.renderer.device), presented);

    pressKey(SDL_SCANCODE_DOWN);
    runPasses(2);
    EXPECT_GT(graphicsFramesPresented(program.screen.renderer.device), presented);
    EXPECT_EQ(program.menuSelection, 1);

    presented = graphicsFramesPresented(program.screen.renderer.device);
    program.machine.display[0] = 1;
    // The window's repaint, which shows the display instead of the menu.
    renderFrame(program.screen, program.machine, defaultPalette(program.settings.pixelColor),
                program.surround);
    runPasses(1);
    EXPECT_EQ(graphicsFramesPresented(program.screen.renderer.device), presented + 2);
    EXPECT_STREQ(program.screen.overlay.messageText, menuText);
}

} // namespace
