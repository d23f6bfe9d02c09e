#include "tests/libretro/test_roms.h"

#include <fstream>
#include <iterator>

std::vector<std::uint8_t> readRom(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const std::vector<std::uint8_t> keyDigitsRom = {
    0x60, 0x00, // 200: v0 = 0, the key
    0x61, 0x08, // 202: v1 = 8, x
    0x62, 0x08, // 204: v2 = 8, y
    0xE0, 0x9E, // 206: skip the jump when key v0 is held
    0x12, 0x10, // 208: jump 210
    0xF0, 0x29, // 20A: i = the digit of v0
    0xD1, 0x25, // 20C: draw it at (v1, v2)
    0x71, 0x06, // 20E: v1 += 6
    0x70, 0x01, // 210: v0 += 1
    0x30, 0x10, // 212: skip the jump when v0 = 16
    0x12, 0x06, // 214: jump 206
    0xC3, 0x3F, // 216: v3 = random 0-63
    0xC4, 0x1F, // 218: v4 = random 0-31
    0xA2, 0x22, // 21A: i = the dot
    0xD3, 0x41, // 21C: draw it at (v3, v4)
    0x12, 0x1E, // 21E: wait here
    0x00, 0x00, //
    0x80,       // 222: the dot
};
