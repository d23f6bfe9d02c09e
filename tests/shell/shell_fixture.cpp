/*
 * Starts the shell program for a test without a desktop, feeds it made-up SDL events and steps its
 * main loop by hand. SetUp prepares the environment before it creates the window and initialises
 * the application, so both start with the test's drivers and folders; TearDown shuts the program
 * down before it removes the folder. The event functions only put events in SDL's queue, so a test
 * runs loop passes afterwards to have them handled. The recorded pauses and the dialog script are
 * globals, reset for each test.
 */
#include "tests/shell/shell_fixture.h"

#include "platform/graphics/graphics.h"
#include "platform/window/window.h"
#include "presentation/renderer.h"
#include "shell/app/application.h"
#include "shell/app/main_loop.h"
#include "shell/menu/menu.h"
#include "tests/shell/dialog_doubles.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

std::vector<std::chrono::milliseconds> menuPauses;

std::filesystem::path prepareHeadlessRun(Program& program) {
    // The last argument forces the dummy video driver, while the 0 on the next line keeps an
    // SDL_AUDIODRIVER that is already set, so a test can choose another audio driver beforehand.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    unsetenv("DISPLAY"); // GTK finds no desktop: the key configuration answers with a box
    unsetenv("WAYLAND_DISPLAY");
    // This is null outside a running test, so the function has to be called from a test or its
    // SetUp.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // A parameterised test's name holds a '/': the folder must be one level, or removing it
    // leaves its parent behind.
    std::string name = test->name();
    std::replace(name.begin(), name.end(), '/', '-');
    // The process number keeps test programs that run side by side apart: test "Runs/2" in process
    // 41 gets "tavik-shell-41-Runs-2".
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tavik-shell-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);

    dialogScript = DialogScript{};
    menuPauses.clear();
    program.menu.pause = [](std::chrono::milliseconds pause) { menuPauses.push_back(pause); };
    return folder;
}

std::string writeRomFile(const std::filesystem::path& folder,
                         const std::vector<std::uint8_t>& bytes, const char* name) {
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

void ShellTest::SetUp() {
    folder = prepareHeadlessRun(program);
    // A failed assertion leaves SetUp at once. gtest then skips the test's body but still calls
    // TearDown.
    ASSERT_TRUE(createMainWindow(mainWindowProc, &program, false)) << lastWindowError();
    ASSERT_TRUE(initApplication(program));
    // As at start-up: the cursor hidden and the window shown (a hidden window has no device
    // to present on).
    setCursorVisible(false);
    showMainWindow();
}

void ShellTest::TearDown() {
    shutdownApplication(program);
    std::filesystem::remove_all(folder);
}

std::string ShellTest::writeRom(const std::vector<std::uint8_t>& bytes, const char* name) {
    return writeRomFile(folder, bytes, name);
}

void pushKey(SDL_Scancode key, Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = SDL_GetWindowID(mainWindow);
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    SDL_PushEvent(&event);
}

void pressKey(SDL_Scancode key) {
    pushKey(key, SDL_KEYDOWN);
    pushKey(key, SDL_KEYUP);
}

void closeWindow() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(mainWindow);
    SDL_PushEvent(&event);
}

bool ShellTest::runPassesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // The limit is looked at only between passes, so it cannot interrupt a pass that blocks. A
    // condition that already holds returns true without running one.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        runMainLoopPass(program);
    }
    return true;
}

bool ShellTest::runUntilTheScreenRests(std::uint64_t* presented) {
    *presented = graphicsFramesPresented(program.screen.renderer.device);
    int quietPasses = 0;
    return runPassesUntil(
        [&] {
            const std::uint64_t now = graphicsFramesPresented(program.screen.renderer.device);
            // A newly presented frame sets the count back to 0, so 20 more quiet passes must
            // follow it.
            quietPasses = now == *presented ? quietPasses + 1 : 0;
            *presented = now;
            return quietPasses == 20;
        },
        std::chrono::seconds(30));
}

void ShellTest::runPasses(int count) {
    for (int i = 0; i < count; ++i) {
        runMainLoopPass(program);
    }
}
