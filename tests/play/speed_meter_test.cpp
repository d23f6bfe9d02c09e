/*
 * Feeds a speed meter made-up pass times and checks the text it returns, so no test waits for real
 * time. The meter is restarted at a chosen point, then told after each pass how many instructions
 * and frames ran. It returns nothing until a second has been counted, then one line with the
 * rates. The cases differ in timing, register delay and pass size.
 */
#include "play/speed_meter.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

struct SpeedCase {
    const char* name;
    Timing timing;
    std::int32_t registerDelay;
    int passes;                     // evenly over `span`
    std::chrono::milliseconds span; // from the restart to the last pass
    std::uint64_t instructionsPerPass;
    std::uint64_t framesPerPass;
    const char* line;
};

// GoogleTest finds this by argument lookup and prints the name for a failed case instead of the
// struct's raw bytes.
void PrintTo(const SpeedCase& c, std::ostream* out) {
    *out << c.name;
}

class SpeedLine : public testing::TestWithParam<SpeedCase> {};

// The line after the passes of the case, the first one that gives a line.
TEST_P(SpeedLine, CountsRatesOverTheSecond) {
    const SpeedCase& c = GetParam();
    Machine machine;
    machine.timing = c.timing;
    machine.registerDelay = c.registerDelay;
    machine.setProfile(Profile::originalChip8);
    SpeedMeter meter;
    const SpeedMeter::TimePoint start{};
    meter.restart(start);
    std::optional<std::string> line;
    for (int pass = 1; pass <= c.passes; ++pass) {
        // Multiplying before dividing keeps the last pass exactly on `span`: 1000 ms * 60 / 60 is
        // 1000, while 1000 / 60 first gives 16 ms steps that end at 960.
        const auto now = start + c.span * pass / c.passes;
        line = meter.count(machine, c.instructionsPerPass, c.framesPerPass, now);
        if (pass < c.passes) {
            ASSERT_FALSE(line) << "a line before the second was up, at pass " << pass;
        }
    }
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, c.line);
}

// Real time is 60 ticks a second. Classic timing divides instructions by the delay: 12000 / 20 is
// 600 ticks, hence 1000 %; with delay zero, 90 instructions are 90 ticks, 150 %.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedLine,
    testing::Values(
        SpeedCase{"RealTimeAtFullSpeed", Timing::realTime, 20, 60, 1000ms, 10, 1,
                  "60 fps, 600 instructions/s, CHIP-8 (COSMAC VIP), 100 % of real time"},
        SpeedCase{"RealTimeAtHalfSpeed", Timing::realTime, 20, 30, 1000ms, 7, 1,
                  "30 fps, 210 instructions/s, CHIP-8 (COSMAC VIP), 50 % of real time"},
        SpeedCase{"ClassicTicksByTheDelay", Timing::classic, 20, 12, 1000ms, 1000, 2,
                  "24 fps, 12000 instructions/s, CHIP-8 (COSMAC VIP), 1000 % of real time"},
        // 300 instructions make 42 ticks of 7; counted pass by pass without the carry, 40.
        SpeedCase{"ClassicCarriesPartTicks", Timing::classic, 7, 10, 1000ms, 30, 0,
                  "0 fps, 300 instructions/s, CHIP-8 (COSMAC VIP), 70 % of real time"},
        SpeedCase{"ClassicDelayZeroTicksEachInstruction", Timing::classic, 0, 10, 1000ms, 9, 0,
                  "0 fps, 90 instructions/s, CHIP-8 (COSMAC VIP), 150 % of real time"}),
    [](const testing::TestParamInfo<SpeedCase>& info) { return info.param.name; });

// A long gap (the menu in between) starts the count again, and every line starts a new one.
TEST(SpeedMeter, ALongGapAndEachLineStartTheCountAgain) {
    Machine machine;
    machine.timing = Timing::realTime;
    SpeedMeter meter;
    const SpeedMeter::TimePoint start{};
    meter.restart(start);
    EXPECT_FALSE(meter.count(machine, 1000, 1, start + 100ms));
    EXPECT_FALSE(meter.count(machine, 5, 1, start + 5s)) << "the gap restarts the count";
    for (int frame = 1; frame <= 59; ++frame) {
        EXPECT_FALSE(meter.count(machine, 5, 1, start + 5s + 1000ms * frame / 60));
    }
    // The 59 passes of the loop and this one make 60 frames and 300 instructions. The pass at 5 s
    // only restarts the count; included, it would give 61 and 305.
    const std::optional<std::string> line = meter.count(machine, 5, 1, start + 6s);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->substr(0, 26), "60 fps, 300 instructions/s");
    EXPECT_FALSE(meter.count(machine, 5, 1, start + 6s + 16ms));
}

TEST(SpeedMeter, WaitingLineNamesTheProfile) {
    Machine machine;
    machine.setProfile(Profile::superChip11);
    EXPECT_EQ(speedLineWaiting(machine), "SUPER-CHIP 1.1, measuring...");
}

} // namespace
