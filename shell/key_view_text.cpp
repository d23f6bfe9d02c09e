/*
 * Builds the keys view's text in one string: the keypad grid, then the rom's own keys if it has
 * any, then the closing line.
 */
#include "shell/key_view_text.h"

#include "shell/rom_play.h"

namespace {

// The keypad's keys row by row, as the COSMAC VIP's keypad lays them out.
constexpr int keypadRows[4][4] = {
    {0x1, 0x2, 0x3, 0xC}, {0x4, 0x5, 0x6, 0xD}, {0x7, 0x8, 0x9, 0xE}, {0xA, 0x0, 0xB, 0xF}};

constexpr char hexDigits[] = "0123456789ABCDEF";

// `key` indexes the array unchecked, so callers must pass 0 to 15.
std::string keyboardName(const std::array<std::string, 16>& keyboard, int key) {
    const std::string& name = keyboard[static_cast<std::size_t>(key)];
    return name.empty() ? "(none)" : shownText(name);
}

} // namespace

std::string keyViewText(const std::array<std::string, 16>& keyboard,
                        const std::optional<RomInfo>& rom) {
    std::string text = "The keypad on your keyboard:\n";
    for (const auto& row : keypadRows) {
        for (int column = 0; column < 4; ++column) {
            // The gap goes before each column but the first, so no row starts or ends with it.
            text += column == 0 ? "" : "      ";
            text += hexDigits[row[column]];
            text += ": " + keyboardName(keyboard, row[column]);
        }
        text += '\n';
    }
    if (rom && !rom->keys.empty()) {
        text += "\nThe keys of " + shownText(rom->title) + ":\n";
        for (const RomKey& key : rom->keys) {
            // The mask keeps the index within the 16 digits and names: a key of 0x1A would be
            // shown as A.
            text += hexDigits[key.key & 0xF];
            text +=
                " (" + keyboardName(keyboard, key.key & 0xF) + "): " + shownText(key.name) + "\n";
        }
    }
    return text + "\nPress any key to go back.";
}
