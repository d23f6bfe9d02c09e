/*
 * Checks how an argument list becomes a CommandLine and what the usage text holds. Two tables of
 * rows drive the parser: one for the kind of result, the window flag and the rom path, the other
 * for the play settings that override the stored ones. Each row is turned into an argv with the
 * program's name in front and parsed into a CommandLine already filled with wrong values, so a
 * field the parse leaves alone shows up as a failure. The fields are compared for runs, and the
 * error text is checked for refusals. The last test reads the usage text against the options and
 * the profile table.
 */
#include "core/profile.h"
#include "shell/app/command_line.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One command line and its outcome. `windowed` and `romPath` are compared only when `result` is
// Run, so their values in the Help, Version and Invalid rows have no effect on what is expected.
struct Case {
    std::vector<const char*> arguments; // without the program's name
    CommandLineResult result;
    bool windowed;
    const char* romPath;
};

// GoogleTest finds this by the argument's type and uses it to describe a failing row. The brackets
// keep an empty argument visible: the row {""} prints as [] while the row without arguments prints
// nothing.
void PrintTo(const Case& c, std::ostream* out) {
    for (const char* argument : c.arguments) {
        *out << "[" << argument << "]";
    }
}

class CommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, ReadsArguments) {
    const Case& c = GetParam();
    // The parser gets what main would get, so the first entry is the program's name and the count
    // includes it: two arguments make a count of 3. No null pointer follows the last entry.
    std::vector<const char*> argv{"tavik"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    CommandLine commandLine;
    commandLine.windowed = !c.windowed; // the parse must overwrite what was there
    commandLine.romPath = "stale";
    std::string error;
    const CommandLineResult result =
        parseCommandLine(static_cast<int>(argv.size()), argv.data(), &commandLine, &error);
    EXPECT_EQ(result, c.result);
    // Help and Version rows stop at the result: neither the fields nor the error text is checked
    // for them.
    if (result == CommandLineResult::Run) {
        EXPECT_EQ(commandLine.windowed, c.windowed);
        EXPECT_EQ(commandLine.romPath, c.romPath);
        EXPECT_TRUE(error.empty());
    }
    if (result == CommandLineResult::Invalid) {
        EXPECT_FALSE(error.empty());
    }
}

// The rows fix the edges: a lone "-" is a rom path, and after "--" even "--help" is one. Help is
// returned although an unknown option follows it. No rom at all is a run, but an empty argument or
// a second rom is refused. The rows have no names, so GoogleTest numbers them by position and
// inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    testing::Values(Case{{}, CommandLineResult::Run, false, ""},
                    Case{{"game.ch8"}, CommandLineResult::Run, false, "game.ch8"},
                    Case{{"--windowed"}, CommandLineResult::Run, true, ""},
                    Case{{"game.ch8", "--windowed"}, CommandLineResult::Run, true, "game.ch8"},
                    Case{{"--", "-odd.ch8"}, CommandLineResult::Run, false, "-odd.ch8"},
                    Case{{"-"}, CommandLineResult::Run, false, "-"},
                    Case{{"--help", "--bogus"}, CommandLineResult::Help, false, ""},
                    Case{{"-h"}, CommandLineResult::Help, false, ""},
                    Case{{"game.ch8", "--version"}, CommandLineResult::Version, false, ""},
                    Case{{"--bogus"}, CommandLineResult::Invalid, false, ""},
                    Case{{"--", "--help"}, CommandLineResult::Run, false, "--help"},
                    Case{{"a.ch8", "b.ch8"}, CommandLineResult::Invalid, false, ""},
                    Case{{""}, CommandLineResult::Invalid, false, ""}));

struct OverrideCase {
    std::vector<const char*> arguments;
    CommandLineResult result;
    PlayOverrides overrides; // for Run
    const char* romPath;     // for Run
    // Must not be empty in an Invalid row, since an empty text is found in every message and the
    // check would then pass whatever the error says.
    const char* errorNames;  // for Invalid: a text the message must hold
};

void PrintTo(const OverrideCase& c, std::ostream* out) {
    for (const char* argument : c.arguments) {
        *out << "[" << argument << "]";
    }
}

class CommandLineOverrideTest : public testing::TestWithParam<OverrideCase> {};

// The timing, instructions per frame and profile given are this run's overrides; what is not
// given stays unset, so the stored setting holds. A bad value is refused with its name.
TEST_P(CommandLineOverrideTest, ReadsThePlaySettings) {
    const OverrideCase& c = GetParam();
    std::vector<const char*> argv{"tavik"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    CommandLine commandLine;
    commandLine.overrides.timing = Timing::classic; // the parse must overwrite what was there
    commandLine.overrides.instructionsPerFrame = 3;
    std::string error;
    // A wrong result ends the test here, because the branch below is chosen by the expected result
    // and would compare fields the parse may not have filled. The parser's own message is printed
    // with the failure.
    ASSERT_EQ(parseCommandLine(static_cast<int>(argv.size()), argv.data(), &commandLine, &error),
              c.result)
        << error;
    if (c.result == CommandLineResult::Run) {
        EXPECT_EQ(commandLine.overrides.timing, c.overrides.timing);
        EXPECT_EQ(commandLine.overrides.instructionsPerFrame, c.overrides.instructionsPerFrame);
        EXPECT_EQ(commandLine.overrides.profile, c.overrides.profile);
        EXPECT_EQ(commandLine.romPath, c.romPath);
    } else {
        // The table has only Run and Invalid rows, so this branch stands for Invalid; a Help or
        // Version row would end up here too.
        EXPECT_NE(error.find(c.errorNames), std::string::npos) << error;
    }
}

constexpr ProfileChoice automatic{.automatic = true};
constexpr ProfileChoice chip48{.profile = Profile::chip48};

// Where options conflict the last one wins, in either spelling: "--timing auto --realtime" gives
// real time, "--realtime --classic" gives classic. Both ends of the instruction range, 1 and
// 10000, are accepted and their neighbours 0 and 10001 refused. "-5" after "--ipf" is read as its
// value, not as an option, since the message must quote it. A missing timing name must be answered
// with a name that would do.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineOverrideTest,
    testing::Values(
        OverrideCase{{}, CommandLineResult::Run, {}, "", ""},
        OverrideCase{{"--realtime"}, CommandLineResult::Run, {.timing = Timing::realTime}, "", ""},
        OverrideCase{{"--realtime", "--classic"},
                     CommandLineResult::Run,
                     {.timing = Timing::classic},
                     "",
                     ""},
        OverrideCase{
            {"--timing", "auto"}, CommandLineResult::Run, {.timing = automaticTiming}, "", ""},
        OverrideCase{
            {"--timing=classic"}, CommandLineResult::Run, {.timing = Timing::classic}, "", ""},
        OverrideCase{{"--timing", "auto", "--realtime"},
                     CommandLineResult::Run,
                     {.timing = Timing::realTime},
                     "",
                     ""},
        OverrideCase{{"--classic", "--timing", "realtime"},
                     CommandLineResult::Run,
                     {.timing = Timing::realTime},
                     "",
                     ""},
        OverrideCase{{"--ipf", "1", "g.ch8"},
                     CommandLineResult::Run,
                     {.instructionsPerFrame = std::optional<std::int32_t>(1)},
                     "g.ch8",
                     ""},
        OverrideCase{{"--ipf=10000"},
                     CommandLineResult::Run,
                     {.instructionsPerFrame = std::optional<std::int32_t>(10000)},
                     "",
                     ""},
        OverrideCase{{"--ipf", "auto"},
                     CommandLineResult::Run,
                     {.instructionsPerFrame = std::optional<std::int32_t>()},
                     "",
                     ""},
        OverrideCase{{"--profile", "chip48"}, CommandLineResult::Run, {.profile = chip48}, "", ""},
        OverrideCase{{"--profile=auto", "--windowed", "--realtime", "x.ch8"},
                     CommandLineResult::Run,
                     {.timing = Timing::realTime, .profile = automatic},
                     "x.ch8",
                     ""},
        OverrideCase{{"--profile", "schip1.1", "--profile", "tavik"},
                     CommandLineResult::Run,
                     {.profile = ProfileChoice{.profile = Profile::tavik}},
                     "",
                     ""},
        OverrideCase{{"--", "--realtime"}, CommandLineResult::Run, {}, "--realtime", ""},
        OverrideCase{{"--timing", "Real time"}, CommandLineResult::Invalid, {}, "", "'Real time'"},
        OverrideCase{{"--timing"}, CommandLineResult::Invalid, {}, "", "realtime"},
        OverrideCase{{"--ipf", "0"}, CommandLineResult::Invalid, {}, "", "'0'"},
        OverrideCase{{"--ipf", "10001"}, CommandLineResult::Invalid, {}, "", "'10001'"},
        OverrideCase{{"--ipf", "12x"}, CommandLineResult::Invalid, {}, "", "'12x'"},
        OverrideCase{{"--ipf", "-5"}, CommandLineResult::Invalid, {}, "", "'-5'"},
        OverrideCase{{"--ipf"}, CommandLineResult::Invalid, {}, "", "--ipf"},
        OverrideCase{{"--profile", "SCHIP"}, CommandLineResult::Invalid, {}, "", "chip8-modern"},
        OverrideCase{{"--profile"}, CommandLineResult::Invalid, {}, "", "unknown profile ''"},
        OverrideCase{{"--profilex"}, CommandLineResult::Invalid, {}, "", "--profilex"}));

TEST(UsageText, NamesEveryOptionAndEveryProfile) {
    const std::string usage = usageText("tavik");
    // Searching backwards from position 0 can match only at the very start, so this demands that
    // the text begins with the usage line.
    EXPECT_EQ(
        usage.rfind(
            "Usage: tavik [--profile NAME] [--realtime | --classic | --timing NAME] [--ipf N] "
            "[--windowed] [ROM]\n",
            0),
        0u);
    for (const char* option : {"--windowed", "--help", "--version", "--profile", "--realtime",
                               "--classic", "--timing", "--ipf"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    for (const ProfileInfo& info : profiles) {
        // The two spaces before and the one after pick out an entry of the list: the "tavik" in
        // the usage line has a single space before it and does not count as the profile.
        EXPECT_NE(usage.find("  " + std::string(info.name) + " "), std::string::npos) << info.name;
    }
    EXPECT_NE(usage.find("  auto "), std::string::npos);
    // The description before the profile table names every machine that Tavik runs.
    const std::string description = usage.substr(0, usage.find("\nProfiles:"));
    for (const char* machine : {"CHIP-8", "SUPER-CHIP", "XO-CHIP"}) {
        EXPECT_NE(description.find(machine), std::string::npos) << machine;
    }
}

} // namespace
