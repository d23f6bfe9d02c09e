// The demo rom as a new user meets it: the title, the moving ball, the paddle keys, the counter,
// and a long run without a critical message.

#include "tests/tools/headless/run_headless.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

using Screen = std::vector<std::string>;

// The 64 rows of the 128 x 64 screen that --print writes before its summary line.
Screen printedScreen(const HeadlessRun& run) {
    Screen rows = splitLines(run.out);
    EXPECT_EQ(rows.size(), 65u) << run.out;
    if (!rows.empty()) {
        EXPECT_EQ(rows.back().rfind("Steps: ", 0), 0u) << rows.back();
        rows.pop_back();
    }
    for (const std::string& row : rows) {
        EXPECT_EQ(row.size(), 128u);
    }
    return rows;
}

Screen runDemo(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--print", TAVIK_DEMO_ROM});
    const HeadlessRun run = runHeadless(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    return printedScreen(run);
}

// The cells of `screen` in the rectangle, row after row.
std::string region(const Screen& screen, int x, int y, int width, int height) {
    std::string cells;
    for (int row = y; row < y + height && row < static_cast<int>(screen.size()); ++row) {
        cells += screen[row].substr(static_cast<std::size_t>(x), static_cast<std::size_t>(width));
    }
    return cells;
}

// The letters as the listing draws them: the 16 "bits16" rows after each "letter_X:" label.
std::map<char, std::vector<std::string>> lettersOfListing() {
    std::ifstream listing(TAVIK_DEMO_LISTING);
    std::map<char, std::vector<std::string>> letters;
    const std::regex label(R"(^letter_([a-z]):)");
    const std::regex row(R"re(^\s+bits16 "([#.]{16})")re");
    char current = 0;
    for (std::string line; std::getline(listing, line);) {
        std::smatch match;
        if (std::regex_search(line, match, label)) {
            current = static_cast<char>(match[1].str()[0] - 'a' + 'A');
        } else if (current != 0 && std::regex_search(line, match, row)) {
            letters[current].push_back(match[1]);
        } else if (!line.empty() && line[0] != ' ') {
            current = 0;
        }
    }
    return letters;
}

// Columns of the lit cells of the paddle's lower row.
int paddleLeft(const Screen& screen) {
    return static_cast<int>(screen.at(61).find('#'));
}

constexpr int countX = 106, countY = 4, countWidth = 16, countHeight = 10;

TEST(DemoRom, ShowsTheTitleAndTheRule) {
    const Screen screen = runDemo({"--steps", "20000"});
    const auto letters = lettersOfListing();
    const std::string title = "TAVIK";
    ASSERT_EQ(letters.size(), title.size());
    for (std::size_t i = 0; i < title.size(); ++i) {
        const auto& glyph = letters.at(title[i]);
        ASSERT_EQ(glyph.size(), 16u) << title[i];
        const int x = 6 + 20 * static_cast<int>(i);
        for (int row = 0; row < 16; ++row) {
            EXPECT_EQ(region(screen, x, 2 + row, 16, 1), glyph[static_cast<std::size_t>(row)])
                << "letter " << title[i] << ", row " << row;
        }
    }
    EXPECT_EQ(screen.at(19), std::string(128, '#'));
    EXPECT_NE(region(screen, countX, countY, countWidth, countHeight).find('#'), std::string::npos);
}

TEST(DemoRom, TheBallMovesWhileTheTitleStays) {
    const Screen early = runDemo({"--steps", "20000"});
    const Screen later = runDemo({"--steps", "400000"});
    EXPECT_EQ(region(early, 0, 0, 128, 20), region(later, 0, 0, 128, 20));
    EXPECT_NE(region(early, 0, 22, 128, 38), region(later, 0, 22, 128, 38));
    EXPECT_EQ(paddleLeft(early), paddleLeft(later));
}

struct PaddleCase {
    const char* key;
    int direction;
};

void PrintTo(const PaddleCase& c, std::ostream* out) {
    *out << "key " << c.key;
}

class DemoPaddle : public testing::TestWithParam<PaddleCase> {};

TEST_P(DemoPaddle, KeyMovesThePaddle) {
    const Screen still = runDemo({"--steps", "420"});
    const Screen moved = runDemo({"--steps", "420", "--key", GetParam().key});
    EXPECT_EQ(region(still, 0, 0, 128, 20), region(moved, 0, 0, 128, 20));
    EXPECT_GT((paddleLeft(moved) - paddleLeft(still)) * GetParam().direction, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, DemoPaddle,
                         testing::Values(PaddleCase{"4:1-420", -1}, PaddleCase{"6:1-420", +1}));

TEST(DemoRom, CatchingTheBallChangesTheCounter) {
    // The ball starts towards the lower right; the paddle, moved right in time, meets it.
    const Screen start = runDemo({"--steps", "400"});
    const Screen missed = runDemo({"--steps", "1600"});
    const Screen caught = runDemo({"--steps", "1600", "--key", "6:1-700"});
    const std::string startCount = region(start, countX, countY, countWidth, countHeight);
    EXPECT_EQ(region(missed, countX, countY, countWidth, countHeight), startCount);
    EXPECT_NE(region(caught, countX, countY, countWidth, countHeight), startCount);
}

// How a run of the demo would look on a screen: its own frames (each moves the ball one
// column) per second. In real time the steps run in frames of `instructionsPerFrame`, 60 a
// second. In classic timing every drawing is shown at once and waits for the screen's
// refresh, 1/60 s, and the instructions run at three million a second, a slow machine's pace.
struct DemoPace {
    const char* name;
    std::vector<std::string> timing; // tavik-headless's timing arguments
    double stepsPerSecond;           // the real-time frames' instructions times 60; 0 in classic
};

void PrintTo(const DemoPace& pace, std::ostream* out) {
    *out << pace.name;
}

constexpr double refreshRate = 60;
constexpr double classicInstructionsPerSecond = 3e6;

double demoFramesPerSecond(const DemoPace& pace) {
    const int steps = pace.stepsPerSecond > 0 ? static_cast<int>(pace.stepsPerSecond * 10) : 20000;
    std::vector<std::string> arguments = {"--trace", "--steps", std::to_string(steps)};
    arguments.insert(arguments.end(), pace.timing.begin(), pace.timing.end());
    arguments.push_back(TAVIK_DEMO_ROM);
    const HeadlessRun run = runHeadless(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // A trace line: address, opcode, "V" and V0-VF, ...; the ball's column is V5.
    int ballMoves = 0;
    int drawings = 0;
    std::string lastColumn;
    for (const std::string& line : splitLines(run.out)) {
        std::istringstream fields(line);
        std::string address, opcode, v;
        std::string registers[16];
        fields >> address >> opcode >> v;
        if (v != "V") {
            continue; // the summary line
        }
        for (std::string& value : registers) {
            fields >> value;
        }
        drawings += opcode[0] == 'D' || opcode == "00E0" || opcode == "00FF";
        ballMoves += !lastColumn.empty() && registers[5] != lastColumn;
        lastColumn = registers[5];
    }
    const double seconds = pace.stepsPerSecond > 0
                               ? steps / pace.stepsPerSecond
                               : drawings / refreshRate + steps / classicInstructionsPerSecond;
    return ballMoves / seconds;
}

class DemoSpeed : public testing::TestWithParam<DemoPace> {};

// The demo plays at about 30 frames a second in either timing: in real time whatever the
// instructions per frame from the lowest any profile takes, in classic timing at every register
// delay the Options offer.
TEST_P(DemoSpeed, PlaysAtAboutThirtyFramesASecond) {
    const double framesPerSecond = demoFramesPerSecond(GetParam());
    EXPECT_GE(framesPerSecond, 25);
    EXPECT_LE(framesPerSecond, 32);
}

INSTANTIATE_TEST_SUITE_P(
    Timings, DemoSpeed,
    testing::Values(DemoPace{"classic, delay 0", {"--delay", "0"}, 0},
                    DemoPace{"classic, delay 1", {"--delay", "1"}, 0},
                    DemoPace{"classic, delay 20", {"--delay", "20"}, 0},
                    DemoPace{"classic, delay 40", {"--delay", "40"}, 0},
                    DemoPace{"real time, 15 a frame", {"--realtime", "--ipf", "15"}, 15 * 60},
                    DemoPace{"real time, the profile's own", {"--realtime"}, 20 * 60},
                    DemoPace{"real time, 30 a frame", {"--realtime", "--ipf", "30"}, 30 * 60},
                    DemoPace{"real time, 200 a frame", {"--realtime", "--ipf", "200"}, 200 * 60}));

TEST(DemoRom, RunsLongWithKeysWithoutCriticalMessageAndBeeps) {
    const HeadlessRun run = runHeadless(
        {"--print", "--key", "4:1-2000000", "--key", "6:3000000-6000000", TAVIK_DEMO_ROM});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Press any key"), std::string::npos);
    std::smatch summary;
    ASSERT_TRUE(std::regex_search(run.out, summary, std::regex(R"(Steps: 10000000, beeps: (\d+))")))
        << run.out;
    EXPECT_GT(std::stoi(summary[1]), 0);
}

} // namespace
