#include "platform/sound/volume.h"
#include "presentation/notice.h"
#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/audio_capture.h"

#include <cstdlib>
#include <thread>

namespace {

class BeepTest : public ShellTest {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        ShellTest::SetUp();
        audioFile = folder / "beep.raw";
        setenv("SDL_DISKAUDIOFILE", audioFile.c_str(), 1);
    }

    std::vector<std::int16_t> recordedSamples() {
        // Closing SDL's audio closes the beep's device, which writes out the rest of the file.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return readSamples(audioFile);
    }

    // `count` beeps of 40 ms at 150 Hz were played.
    void expectBeeps(int count) {
        // Silences under 10 ms belong to the tone they interrupt.
        const std::vector<Tone> tones = findTones(recordedSamples(), 441);
        ASSERT_EQ(tones.size(), static_cast<std::size_t>(count));
        for (const Tone& tone : tones) {
            EXPECT_NEAR(tone.milliseconds(), 40, 4);
            EXPECT_NEAR(tone.frequency, 150, 8);
        }
    }

    std::filesystem::path audioFile;
};

struct SoundCase {
    const char* name;
    std::vector<std::uint8_t> rom;
    int beeps;
};

void PrintTo(const SoundCase& sound, std::ostream* out) {
    *out << sound.name;
}

class BeepCountTest : public BeepTest, public testing::WithParamInterface<SoundCase> {};

// Every sound, whatever its length, is one 40 ms beep at 150 Hz at the tick that takes the
// sound timer from 1 to 0; a sound stopped at another value makes none.
TEST_P(BeepCountTest, OneBeepPerSound) {
    program.settings.registerDelay = 1;
    startRom(program, writeRom(GetParam().rom).c_str());
    runPasses(60);
    EXPECT_EQ(program.machine.soundTimer, 0);
    expectBeeps(GetParam().beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, BeepCountTest,
    testing::Values(
        // LD V0, 6; LD ST, V0; JP self
        SoundCase{"Six", {0x60, 0x06, 0xF0, 0x18, 0x12, 0x04}, 1},
        // LD V0, 1; LD ST, V0; JP self
        SoundCase{"One", {0x60, 0x01, 0xF0, 0x18, 0x12, 0x04}, 1},
        // LD V0, 6; LD ST, V0; LD V1, 0; LD ST, V1 (stopped at 5); JP self
        SoundCase{"Stopped", {0x60, 0x06, 0xF0, 0x18, 0x61, 0x00, 0xF1, 0x18, 0x12, 0x08}, 0}),
    [](const testing::TestParamInfo<SoundCase>& info) { return info.param.name; });

// M silences every sound while the rom runs, with a text that says so, and a second M brings
// it back: muted, the sound timer's beep is recorded as silence.
struct MuteCase {
    const char* name;
    int presses;
    const char* text;
    int beeps;
};

void PrintTo(const MuteCase& c, std::ostream* out) {
    *out << c.name;
}

class MuteTest : public BeepTest, public testing::WithParamInterface<MuteCase> {};

TEST_P(MuteTest, MSilencesTheBeepAndASecondMBringsItBack) {
    const MuteCase& c = GetParam();
    program.settings.registerDelay = 1;
    // Waits for V2 = 1 before its sound: LD V0, 6; SNE V2, 1; JP 0x202; LD ST, V0; JP self
    startRom(program,
             writeRom({0x60, 0x06, 0x42, 0x01, 0x12, 0x02, 0xF0, 0x18, 0x12, 0x08}).c_str());
    for (int press = 0; press < c.presses; ++press) {
        pressKey(SDL_SCANCODE_M);
        const bool muted = press % 2 == 0;
        ASSERT_TRUE(runPassesUntil([muted] { return soundMuted() == muted; }));
    }
    EXPECT_EQ(program.surround.notice.text(), c.text);
    EXPECT_TRUE(emulating()) << "the rom runs on";
    program.machine.V[2] = 1;
    runPasses(20);
    EXPECT_EQ(program.machine.soundTimer, 0);
    expectBeeps(c.beeps);
    setSoundMuted(false);
}

INSTANTIATE_TEST_SUITE_P(Presses, MuteTest,
                         testing::Values(MuteCase{"Muted", 1, "Sound off", 0},
                                         MuteCase{"MutedAndBack", 2, "Sound on", 1}),
                         [](const testing::TestParamInfo<MuteCase>& info) {
                             return info.param.name;
                         });

// A second sound makes a second beep. The rom holds between the sounds until the test lets it
// go, so that the recording has silence between them: run back to back, the two beeps would
// be one unbroken tone, however fast the machine.
TEST_F(BeepTest, EverySoundBeepsAgain) {
    program.settings.registerDelay = 1;
    // LD V0, 2; LD ST, V0; wait for V2 = 1; LD ST, V0; JP self
    startRom(
        program,
        writeRom({0x60, 0x02, 0xF0, 0x18, 0x32, 0x01, 0x12, 0x04, 0xF0, 0x18, 0x12, 0x0A}).c_str());
    runPasses(20);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    program.machine.V[2] = 1;
    runPasses(20);
    EXPECT_EQ(program.machine.soundTimer, 0);
    expectBeeps(2);
}

} // namespace
