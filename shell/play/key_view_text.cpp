/*
 * Builds the text of the keys view without drawing it: a heading, a footer and 16 places, each
 * with its digit, keyboard key and the rom's actions.
 */
#include "shell/play/key_view_text.h"

#include "shell/play/rom_play.h"

namespace {

// The keypad's keys row by row, as the COSMAC VIP's keypad lays them out.
constexpr int keypadOrder[16] = {0x1, 0x2, 0x3, 0xC, 0x4, 0x5, 0x6, 0xD,
                                 0x7, 0x8, 0x9, 0xE, 0xA, 0x0, 0xB, 0xF};

// Indexed by key value, so place 3, key 0xC, shows "C".
constexpr char hexDigits[] = "0123456789ABCDEF";

std::string keyboardName(const std::array<std::string, 16>& keyboard, int key) {
    const std::string& name = keyboard[static_cast<std::size_t>(key)];
    return name.empty() ? "(none)" : shownText(name);
}

} // namespace

KeypadView keypadView(const std::array<std::string, 16>& keyboard,
                      const std::optional<RomInfo>& rom) {
    // A known rom without key descriptions gets the general heading, as an unknown one does.
    const bool described = rom && !rom->keys.empty();
    KeypadView view;
    view.heading = described ? "The keys of " + shownText(rom->title) + " on your keyboard"
                             : "The keypad on your keyboard";
    view.footer = "Press any key to go back.";
    for (std::size_t place = 0; place < view.keys.size(); ++place) {
        const int key = keypadOrder[place];
        KeypadKey& shown = view.keys[place];
        shown.digit = hexDigits[key];
        shown.keyboard = keyboardName(keyboard, key);
        if (!described) {
            continue;
        }
        for (const RomKey& romKey : rom->keys) {
            // Only the low four bits name the key. Several entries for one key are joined, as in
            // "left, jump".
            if ((romKey.key & 0xF) == key) {
                if (!shown.action.empty()) {
                    shown.action += ", ";
                }
                shown.action += shownText(romKey.name);
            }
        }
    }
    return view;
}
