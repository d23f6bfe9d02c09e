// Register arithmetic: results modulo 256, the flag in VF, and the order in which the flag and
// the result are stored when X or Y is F.
#include "tests/core/core_test.h"

namespace {

// One instruction with the registers before and after it. `after` names just the registers a row
// is about: "8XY1 or" sets V2 to 0x30 but leaves it out of the result.
struct ArithmeticCase {
    const char* name;
    std::uint16_t opcode;
    std::vector<RegisterValue> before;
    std::vector<RegisterValue> after;
};

class ArithmeticTest : public CoreTest {};

TEST_F(ArithmeticTest, ResultsAndFlags) {
    // VF is 1 when a subtraction needs no borrow: 3 - 5 gives 0xFE with VF 0, while 7 - 7 gives 0
    // with VF 1. The shift rows work on VX and not VY: 0x81 becomes 0x40 although V2 holds 0xFF.
    // Where F is an operand, the flag is stored first and the result is then worked out from it.
    // 0x8F24 carries on 0xFF + 1, so VF becomes 1 and the sum 1 + 1 = 2; 0x81F4 carries on 0x10 +
    // 0xF0, so V1 becomes 0x10 + 1 = 0x11.
    const ArithmeticCase cases[] = {
        {"6XNN loads", 0x63AB, {{3, 0x11}}, {{3, 0xAB}}},
        {"7XNN wraps and leaves VF", 0x7101, {{1, 0xFF}, {0xF, 0x55}}, {{1, 0x00}, {0xF, 0x55}}},
        {"8XY0 copies", 0x8120, {{1, 0x00}, {2, 0x9C}}, {{1, 0x9C}, {2, 0x9C}}},
        {"8XY1 or", 0x8121, {{1, 0x0C}, {2, 0x30}, {0xF, 7}}, {{1, 0x3C}, {0xF, 7}}},
        {"8XY2 and", 0x8122, {{1, 0x3C}, {2, 0x0F}, {0xF, 7}}, {{1, 0x0C}, {0xF, 7}}},
        {"8XY3 xor", 0x8123, {{1, 0x3C}, {2, 0x0F}, {0xF, 7}}, {{1, 0x33}, {0xF, 7}}},
        {"8XY4 carry", 0x8124, {{1, 0xFF}, {2, 0x01}}, {{1, 0x00}, {0xF, 1}}},
        {"8XY4 no carry", 0x8124, {{1, 0x10}, {2, 0x20}, {0xF, 1}}, {{1, 0x30}, {0xF, 0}}},
        {"8XY5 equal has no borrow", 0x8125, {{1, 7}, {2, 7}}, {{1, 0}, {0xF, 1}}},
        {"8XY5 borrow", 0x8125, {{1, 3}, {2, 5}, {0xF, 1}}, {{1, 0xFE}, {0xF, 0}}},
        {"8XY6 shifts out the low bit", 0x8126, {{1, 0x81}, {2, 0xFF}}, {{1, 0x40}, {0xF, 1}}},
        {"8XY6 even", 0x8126, {{1, 0x80}, {0xF, 1}}, {{1, 0x40}, {0xF, 0}}},
        {"8XY7 borrow", 0x8127, {{1, 5}, {2, 3}, {0xF, 1}}, {{1, 0xFE}, {0xF, 0}}},
        {"8XY7 equal has no borrow", 0x8127, {{1, 9}, {2, 9}}, {{1, 0}, {0xF, 1}}},
        {"8XY7 no borrow", 0x8127, {{1, 3}, {2, 5}}, {{1, 2}, {0xF, 1}}},
        {"8XYE shifts out the top bit", 0x812E, {{1, 0x81}, {2, 0}}, {{1, 0x02}, {0xF, 1}}},
        {"8XYE top bit clear", 0x812E, {{1, 0x41}, {0xF, 1}}, {{1, 0x82}, {0xF, 0}}},
        // With X = F the result overwrites the flag just stored.
        {"8FY4 result replaces flag", 0x8F24, {{0xF, 0xFF}, {2, 0x01}}, {{0xF, 0x02}}},
        {"8FY5 result replaces flag", 0x8F25, {{0xF, 0x10}, {2, 0x01}}, {{0xF, 0x00}}},
        {"8FY6 always 0", 0x8F26, {{0xF, 0x81}}, {{0xF, 0x00}}},
        {"8FYE odd flag becomes 2", 0x8F2E, {{0xF, 0x81}}, {{0xF, 0x02}}},
        {"8FYE flag 0 stays 0", 0x8F2E, {{0xF, 0x01}}, {{0xF, 0x00}}},
        {"8FY7 result replaces flag", 0x8F27, {{0xF, 0x01}, {2, 0x05}}, {{0xF, 0x04}}},
        // With Y = F the operand is the flag already stored.
        {"8XF4 adds the new flag", 0x81F4, {{1, 0x10}, {0xF, 0xF0}}, {{1, 0x11}, {0xF, 1}}},
        {"8XF5 subtracts the new flag", 0x81F5, {{1, 0x10}, {0xF, 0x20}}, {{1, 0x10}, {0xF, 0}}},
        {"8XF7 subtracts from the new flag",
         0x81F7,
         {{1, 0x00}, {0xF, 0x05}},
         {{1, 0x01}, {0xF, 1}}},
    };
    for (const ArithmeticCase& c : cases) {
        // All rows share the same checks, so a failure needs the row's name to be told apart.
        SCOPED_TRACE(c.name);
        // Called again for each row, as the framework runs it only once before the test body; the
        // checks below need a program counter and a message list that start afresh.
        SetUp();
        place({c.opcode});
        setRegisters(c.before);
        step();
        expectRegisters(c.after);
        // One two-byte instruction past the start at 0x200: nothing was skipped and no jump was
        // taken.
        EXPECT_EQ(machine.pc, 0x202u);
        EXPECT_TRUE(host.messages.empty());
    }
}

} // namespace
