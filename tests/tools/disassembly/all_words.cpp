// Writes the disassembly of every 16-bit word, one line each, in the order of the words, for the
// round trip through the assembler (round_trip_test.py).
#include "core/disassembler.h"

#include <cstdio>

int main() {
    for (unsigned word = 0; word <= 0xFFFF; ++word) {
        std::printf("%s\n", disassemble(static_cast<std::uint16_t>(word)).c_str());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
