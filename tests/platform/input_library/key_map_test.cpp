/*
 * Checks how control maps are changed, stored and read back, without the dialog. Tests take a copy
 * of the library's current or default map, change it with assignKey and assignPad, and save it;
 * then they restart the library or load the file into another map and compare. Others write the
 * settings file by hand, to see which texts are read and which are refused as a whole. What a map
 * does is checked by tapping keys and polling the action.
 */
#include "input/key_state.h"
#include "platform/input_library/library.h"
#include "platform/input_library/map_store.h"
#include "tests/input/input_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The registry-style path under which the map for all roms is stored. The tests reach the same
// file directly through settingsFile().
constexpr const char* tavikKey = "Software\\Brannick\\Tavik";

// Finds a binding by the name shown to the user, not by its storeName. An unknown name is recorded
// as a failure and gives index 0, so the caller can still index the map and the test runs on, but
// counts as failed.
std::size_t bindingNamed(const ControlMap& map, const std::string& name) {
    for (std::size_t i = 0; i < map.bindings.size(); ++i) {
        if (map.bindings[i].name == name) {
            return i;
        }
    }
    ADD_FAILURE() << "no action " << name;
    return 0;
}

using KeyMapTest = InputTest;

TEST_F(KeyMapTest, ARemappedKeyHoldsAfterTheLibraryStartsAgain) {
    ControlMap map = librarySetup.current;
    assignKey(&map, bindingNamed(map, "Key 5"), SDL_SCANCODE_K);
    assignPad(&map, bindingNamed(map, "Key 5"), padButton(SDL_CONTROLLER_BUTTON_DPAD_UP));
    ASSERT_TRUE(saveControlMap(tavikKey, map));
    // The changes were made to a copy, so the library knows nothing of them until it starts again
    // and reads the file.
    ASSERT_TRUE(restartInput());

    const ControlMap& loaded = librarySetup.current;
    EXPECT_EQ(loaded.bindings[bindingNamed(loaded, "Key 5")].pad,
              padButton(SDL_CONTROLLER_BUTTON_DPAD_UP));
    // D-pad up belonged to key 2, and assignPad takes a control from its former owner. The stored
    // map must show that loss too, or one press would drive both keys.
    EXPECT_EQ(loaded.bindings[bindingNamed(loaded, "Key 2")].pad.kind, PadControl::Kind::None)
        << "the D-pad now drives key 5 only";
    tapKey(SDL_SCANCODE_K);
    EXPECT_EQ(keyed.reader.pollAction(), 5);
    tapKey(SDL_SCANCODE_W);
    EXPECT_EQ(keyed.reader.pollAction(), actionNone) << "the old key still drives key 5";
    tapKey(SDL_SCANCODE_X);
    EXPECT_EQ(keyed.reader.pollAction(), 0) << "the other keys keep their keys";
}

TEST_F(KeyMapTest, EveryBindingSurvivesTheSettingsFile) {
    ControlMap map = librarySetup.current;
    // The semicolon is a hard case because it is also the character that separates the key from
    // the gamepad control in an entry.
    assignKey(&map, bindingNamed(map, "Key 0"), SDL_SCANCODE_SEMICOLON);
    assignKey(&map, bindingNamed(map, "Key 1"), SDL_SCANCODE_LANG3); // SDL gives it no name
    // An action without a key, and below one without a gamepad control, must come back empty and
    // not fall back to their defaults.
    assignKey(&map, bindingNamed(map, "Key 2"), SDL_SCANCODE_UNKNOWN);
    assignPad(&map, bindingNamed(map, "Key 3"), padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true));
    assignPad(&map, bindingNamed(map, "Escape"), PadControl{});
    ASSERT_TRUE(saveControlMap(tavikKey, map));

    // Loading starts from the defaults, so a changed entry that was skipped would show its default
    // value and fail the comparison.
    ControlMap loaded = librarySetup.defaults;
    ASSERT_TRUE(loadControlMap(tavikKey, &loaded));
    ASSERT_EQ(loaded.bindings.size(), map.bindings.size());
    for (std::size_t i = 0; i < map.bindings.size(); ++i) {
        SCOPED_TRACE(map.bindings[i].storeName);
        EXPECT_EQ(loaded.bindings[i].key, map.bindings[i].key);
        EXPECT_EQ(loaded.bindings[i].pad, map.bindings[i].pad);
    }
}

TEST_F(KeyMapTest, AKeyTakenByAnotherActionLeavesTheOne) {
    ControlMap map = librarySetup.current;
    std::size_t up = bindingNamed(map, "Up");
    assignKey(&map, bindingNamed(map, "Key 5"), SDL_SCANCODE_UP);
    // Up loses its key entirely; it is not given key 5's old one in exchange.
    EXPECT_EQ(map.bindings[up].key, SDL_SCANCODE_UNKNOWN);
    EXPECT_EQ(map.bindings[bindingNamed(map, "Key 5")].key, SDL_SCANCODE_UP);
}

// A rom's own map drives the keys while the rom plays and takes the key configuration screen's
// changes, the map for all roms staying as it is; a rom without a readable map of its own plays
// on the map for all roms, and so does the next rom.
TEST_F(KeyMapTest, ARomsOwnMapDrivesItsKeysAndKeepsItsChanges) {
    const std::string romKey = "Software\\Brannick\\roms\\0123";
    const std::string romFile = configHome + "/Brannick/roms/0123.conf";
    const std::size_t key5 = bindingNamed(librarySetup.current, "Key 5");
    EXPECT_FALSE(useRomControlMap(romKey)) << "no map of its own yet";
    EXPECT_EQ(controlMapKey(), tavikKey);
    // From here on the rom's key is the one in use, so keepControlMap below writes to the rom's
    // file and the file for all roms is never created.
    ASSERT_TRUE(keepControlMapForRom(romKey));
    EXPECT_EQ(controlMapKey(), romKey);

    ControlMap map = librarySetup.current;
    assignKey(&map, key5, SDL_SCANCODE_K);
    ASSERT_TRUE(keepControlMap(map));
    tapKey(SDL_SCANCODE_K);
    EXPECT_EQ(keyed.reader.pollAction(), 5);
    EXPECT_FALSE(std::filesystem::exists(settingsFile())) << "the map for all roms is unchanged";

    // An empty key stands for a rom without a map of its own and brings back the map for all roms,
    // in which K does nothing and W is key 5.
    EXPECT_FALSE(useRomControlMap(""));
    tapKey(SDL_SCANCODE_K);
    EXPECT_EQ(keyed.reader.pollAction(), actionNone) << "another rom plays on the map for all roms";
    tapKey(SDL_SCANCODE_W);
    EXPECT_EQ(keyed.reader.pollAction(), 5);

    EXPECT_TRUE(useRomControlMap(romKey));
    tapKey(SDL_SCANCODE_K);
    EXPECT_EQ(keyed.reader.pollAction(), 5) << "the rom's map again, read from its file";

    // The first entry is readable and the second is not. The whole map is refused, so the keys
    // come from the map for all roms again.
    std::ofstream(romFile) << "[Key map]\nCode 9=K;\nCode 14=No such key;\n";
    EXPECT_FALSE(useRomControlMap(romKey)) << "a damaged map of its own is none";
    EXPECT_EQ(controlMapKey(), tavikKey);
    tapKey(SDL_SCANCODE_W);
    EXPECT_EQ(keyed.reader.pollAction(), 5);
}

// A damaged map is ignored whole, even where some of its entries could be read: the keys
// then are the action map's own.
TEST_F(KeyMapTest, AStoredMapThatCannotBeReadLeavesTheDefaults) {
    // Each text holds an entry that would move key 0 to K. The rest is wrong in turn: an unknown
    // key name, an unknown gamepad control, no semicolon, a number beyond SDL's scancodes, a
    // number that is not one, a number with a sign, and no key file at all. K doing nothing while
    // X still gives 0 shows that no part was taken.
    const char* damaged[] = {
        "[Key map]\nCode 9=K;\nCode 14=No such key;\n",
        "[Key map]\nCode 9=K;\nCode 14=W;stick\n",
        "[Key map]\nCode 9=K;\nCode 14=W\n",
        "[Key map]\nCode 9=K;\nCode 14=#9999;\n",
        "[Key map]\nCode 9=K;\nCode 14=#x;a\n",
        "[Key map]\nCode 9=K;\nCode 14=#+5;a\n",
        "Code 9=K;\n\x01\x02 not a settings file [[[\n",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        std::filesystem::create_directories(configHome + "/Brannick");
        std::ofstream(settingsFile()) << text;
        ASSERT_TRUE(restartInput());
        tapKey(SDL_SCANCODE_K);
        EXPECT_EQ(keyed.reader.pollAction(), actionNone);
        tapKey(SDL_SCANCODE_X);
        EXPECT_EQ(keyed.reader.pollAction(), 0);
        tapKey(SDL_SCANCODE_W);
        EXPECT_EQ(keyed.reader.pollAction(), 5);
    }
}

// Every key SDL knows, bound in turn to every action, is the same key after a save and a load.
TEST_F(KeyMapTest, EveryScancodeComesBackAsItselfAfterASaveAndALoad) {
    ControlMap map = librarySetup.defaults;
    const std::size_t actions = map.bindings.size();
    // Walks through the scancodes in blocks as long as the list of actions. With 40 actions the
    // blocks would start at 1, 41, 81 and so on up to 481, and the last block would run past SDL's
    // 512 scancodes; its surplus actions get no key.
    for (int first = SDL_SCANCODE_UNKNOWN + 1; first < SDL_NUM_SCANCODES;
         first += static_cast<int>(actions)) {
        for (std::size_t i = 0; i < actions; ++i) {
            int code = first + static_cast<int>(i);
            map.bindings[i].key =
                code < SDL_NUM_SCANCODES ? static_cast<SDL_Scancode>(code) : SDL_SCANCODE_UNKNOWN;
        }
        ASSERT_TRUE(saveControlMap(tavikKey, map));
        ControlMap loaded = librarySetup.defaults;
        ASSERT_TRUE(loadControlMap(tavikKey, &loaded)) << "scancodes from " << first;
        for (std::size_t i = 0; i < actions; ++i) {
            EXPECT_EQ(loaded.bindings[i].key, map.bindings[i].key)
                << "scancode " << map.bindings[i].key << " stored as \""
                << SDL_GetScancodeName(map.bindings[i].key) << "\"";
        }
    }
}

// Files written before keys were stored by number where SDL's name is ambiguous.
TEST_F(KeyMapTest, KeysStoredUnderSdlsNamesStillRead) {
    struct Case {
        const char* entry;
        SDL_Scancode key;
    };
    // "#" alone is the key with that name, while "#158" is a scancode given by number. In ";;a"
    // the first semicolon is the key and the second one the separator.
    const Case cases[] = {
        {"Code 14=#;a", SDL_SCANCODE_NONUSHASH},  {"Code 14=Return;a", SDL_SCANCODE_RETURN},
        {"Code 14=#158;a", SDL_SCANCODE_RETURN2}, {"Code 14=Keypad 7;a", SDL_SCANCODE_KP_7},
        {"Code 14=;;a", SDL_SCANCODE_SEMICOLON},  {"Code 14=#146;a", SDL_SCANCODE_LANG3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::filesystem::create_directories(configHome + "/Brannick");
        std::ofstream(settingsFile()) << "[Key map]\n" << c.entry << "\n";
        ControlMap loaded = librarySetup.defaults;
        ASSERT_TRUE(loadControlMap(tavikKey, &loaded));
        EXPECT_EQ(loaded.bindings[bindingNamed(loaded, "Key 5")].key, c.key);
    }
}

// A settings file written by hand that cannot be read survives the key map's first save beside it.
TEST_F(KeyMapTest, SavingOverAnUnreadableSettingsFileKeepsItAsBroken) {
    // The last heading lacks its closing bracket, which makes the whole file unreadable although
    // the lines before it are in order.
    const std::string byHand = "[Values]\nRegister delay=7\nPixel color=\n[Key map\n";
    std::filesystem::create_directories(configHome + "/Brannick");
    std::ofstream(settingsFile()) << byHand;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(saveControlMap(tavikKey, librarySetup.current));
    const std::string said = testing::internal::GetCapturedStderr();
    std::stringstream kept;
    kept << std::ifstream(settingsFile() + ".broken").rdbuf();
    EXPECT_EQ(kept.str(), byHand);
    // The user is told on stderr where the old file went, since the new one holds none of its
    // settings.
    EXPECT_NE(said.find(settingsFile() + ".broken"), std::string::npos) << said;
    ControlMap loaded = librarySetup.defaults;
    EXPECT_TRUE(loadControlMap(tavikKey, &loaded));
}

TEST_F(KeyMapTest, AStoredMapKeepsTheOtherSettings) {
    std::filesystem::create_directories(configHome + "/Brannick");
    std::ofstream(settingsFile()) << "[Values]\nRegister delay=7\n";
    ASSERT_TRUE(saveControlMap(tavikKey, librarySetup.current));
    std::stringstream text;
    text << std::ifstream(settingsFile()).rdbuf();
    EXPECT_NE(text.str().find("Register delay=7"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("[Key map]"), std::string::npos) << text.str();
    // The default entry of key 0, whose code is 9: X on the keyboard and b on the gamepad.
    EXPECT_NE(text.str().find("Code 9=X;b"), std::string::npos) << text.str();
}

} // namespace
