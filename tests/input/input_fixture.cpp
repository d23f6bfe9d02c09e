/*
 * Starts and ends the input library around each test and plays the keyboard for it. SetUp points
 * XDG_CONFIG_HOME at a new directory before the library starts, so that the start already finds
 * it. The key helpers push SDL events, and refreshKeys carries the resulting key states into the
 * shared `keyed`, which SetUp replaces.
 */
#include "tests/input/input_fixture.h"

#include "input/input_init.h"
#include "input/key_state.h"
#include "platform/input_library/joyvex.h"
#include "platform/message_box/message_box_none.h"
#include "platform/window/window.h"

#include <cstdlib>
#include <filesystem>

std::vector<std::string> shownBoxes;
KeyedProgram keyed;

void refreshKeys() {
    if (keyed.reader.updateKeyStates(keyed.machine.keys)) {
        // Only set here, so a stop outlasts later refreshes without an escape.
        keyed.stopRequested = true;
    }
}

namespace {

// The none message box hands every box's text to shownBoxes.
const bool boxesRecorded = [] {
    // Runs while the globals are initialised, so the handler is in place before the first test.
    setMessageBoxHandler(
        [](bool, const char* text, const char*, BoxIcon) { shownBoxes.push_back(text); });
    return true;
}();

void pushKey(SDL_Scancode key, bool down, bool repeat) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    // 0 would mean that an event filter dropped the event, a negative value an error.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

} // namespace

void pressKey(SDL_Scancode key) {
    pushKey(key, true, false);
}

void releaseKey(SDL_Scancode key) {
    pushKey(key, false, false);
}

void repeatKey(SDL_Scancode key) {
    pushKey(key, true, true);
}

void tapKey(SDL_Scancode key) {
    pressKey(key);
    releaseKey(key);
}

void InputTest::SetUp() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("Tavik", 0, 0, 800, 500, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    char pattern[] = "/tmp/tavik-input-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    configHome = pattern;
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    // Emptied before the library starts, so that boxes shown by the start itself are kept for the
    // test.
    shownBoxes.clear();
    keyed = KeyedProgram{};
    ASSERT_TRUE(restartInput());
}

void InputTest::TearDown() {
    JV_Destroy();
    mainWindow = nullptr;
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
    std::filesystem::remove_all(configHome);
    unsetenv("XDG_CONFIG_HOME");
}

bool InputTest::restartInput() {
    JV_Destroy();
    mainWindow = window;
    return initInput();
}

std::string InputTest::settingsFile() const {
    return configHome + "/Brannick/Tavik.conf";
}
