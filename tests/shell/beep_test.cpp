#include "core/program.h"
#include "core/settings.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "tests/shell/shell_fixture.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

// SDL's disk driver writes what would have been played, as raw signed 16-bit mono samples at
// the beep's 44100 Hz, silence included.
constexpr int sampleRate = 44100;

struct Burst {
    double milliseconds;
    double frequency;
};

// The tones in `samples`: runs of sound separated by at least 10 ms of silence, with their
// frequency taken from the mean distance between their sign changes.
std::vector<Burst> findBursts(const std::vector<std::int16_t>& samples) {
    constexpr int loud = 1000;
    const std::size_t gap = sampleRate / 100;
    std::vector<Burst> bursts;
    std::size_t i = 0;
    while (i < samples.size()) {
        if (std::abs(samples[i]) < loud) {
            ++i;
            continue;
        }
        std::size_t last = i;
        std::size_t firstChange = 0;
        std::size_t lastChange = 0;
        int changes = 0;
        for (std::size_t j = i + 1; j < samples.size() && j - last < gap; ++j) {
            if (std::abs(samples[j]) < loud) {
                continue;
            }
            if ((samples[j] < 0) != (samples[last] < 0)) {
                firstChange = changes == 0 ? j : firstChange;
                lastChange = j;
                ++changes;
            }
            last = j;
        }
        const double halfPeriod =
            changes > 1 ? static_cast<double>(lastChange - firstChange) / (changes - 1) : 0;
        bursts.push_back({(last + 1 - i) * 1000.0 / sampleRate,
                          halfPeriod > 0 ? sampleRate / (2 * halfPeriod) : 0});
        i = last + 1;
    }
    return bursts;
}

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
        std::ifstream file(audioFile, std::ios::binary);
        std::vector<std::int16_t> samples;
        std::int16_t sample;
        while (file.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
            samples.push_back(sample);
        }
        return samples;
    }

    // `count` beeps of 40 ms at 150 Hz were played.
    void expectBeeps(int count) {
        const std::vector<Burst> bursts = findBursts(recordedSamples());
        ASSERT_EQ(bursts.size(), static_cast<std::size_t>(count));
        for (const Burst& burst : bursts) {
            EXPECT_NEAR(burst.milliseconds, 40, 4);
            EXPECT_NEAR(burst.frequency, 150, 8);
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
    settings.registerDelay = 1;
    startRom(writeRom(GetParam().rom).c_str());
    runPasses(60);
    EXPECT_EQ(machine.soundTimer, 0);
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

// A second sound makes a second beep. The rom holds between the sounds until the test lets it
// go, so that the recording has silence between them: run back to back, the two beeps would
// be one unbroken tone, however fast the machine.
TEST_F(BeepTest, EverySoundBeepsAgain) {
    settings.registerDelay = 1;
    // LD V0, 2; LD ST, V0; wait for V2 = 1; LD ST, V0; JP self
    startRom(
        writeRom({0x60, 0x02, 0xF0, 0x18, 0x32, 0x01, 0x12, 0x04, 0xF0, 0x18, 0x12, 0x0A}).c_str());
    runPasses(20);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    machine.V[2] = 1;
    runPasses(20);
    EXPECT_EQ(machine.soundTimer, 0);
    expectBeeps(2);
}

} // namespace
