#include "shell/command_line.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Case {
    std::vector<const char*> arguments; // without the program's name
    CommandLineResult result;
    bool windowed;
    const char* romPath;
};

void PrintTo(const Case& c, std::ostream* out) {
    for (const char* argument : c.arguments) {
        *out << "[" << argument << "]";
    }
}

class CommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, ReadsArguments) {
    const Case& c = GetParam();
    std::vector<const char*> argv{"tavik"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    CommandLine commandLine;
    commandLine.windowed = !c.windowed; // the parse must overwrite what was there
    commandLine.romPath = "stale";
    std::string error;
    const CommandLineResult result =
        parseCommandLine(static_cast<int>(argv.size()), argv.data(), &commandLine, &error);
    EXPECT_EQ(result, c.result);
    if (result == CommandLineResult::Run) {
        EXPECT_EQ(commandLine.windowed, c.windowed);
        EXPECT_EQ(commandLine.romPath, c.romPath);
        EXPECT_TRUE(error.empty());
    }
    if (result == CommandLineResult::Invalid) {
        EXPECT_FALSE(error.empty());
    }
}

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

TEST(UsageText, NamesEveryOption) {
    const std::string usage = usageText("tavik");
    EXPECT_EQ(usage.rfind("Usage: tavik [--windowed] [ROM]\n", 0), 0u);
    for (const char* option : {"--windowed", "--help", "--version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

} // namespace
