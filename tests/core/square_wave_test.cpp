// The square tone of the machines before XO-CHIP: its halves at each rate, its place kept across
// calls and silences, and the beep's length.
#include "core/sound_pattern.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr std::int16_t peak = 1000;

// Where the wave's sign changes within `samples`.
std::vector<std::size_t> edges(const std::vector<std::int16_t>& samples) {
    std::vector<std::size_t> found;
    for (std::size_t k = 1; k < samples.size(); ++k) {
        if ((samples[k] > 0) != (samples[k - 1] > 0)) {
            found.push_back(k);
        }
    }
    return found;
}

// Each period is high then low, its halves as long as the rate makes them (a rate that is no
// multiple of the pitch's makes them a sample longer now and then, never drifting).
TEST(SquareWave, EachPeriodIsHighThenLowAtTheRatesPitch) {
    const struct {
        std::uint32_t rate;
        std::uint32_t frequency;
        std::vector<std::size_t> firstEdges;
    } cases[] = {
        {48000, toneFrequency, {160, 320, 480, 640}},
        {44100, toneFrequency, {147, 294, 441, 588}},
        {8000, toneFrequency, {27, 54, 80, 107}},
        {1000, 300, {2, 4, 5, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        SquareWave wave;
        std::vector<std::int16_t> samples(c.firstEdges.back() + 1);
        wave.render(samples.data(), samples.size(), c.rate, peak, c.frequency);
        EXPECT_EQ(samples[0], peak) << "a wave starts high";
        for (const std::int16_t sample : samples) {
            ASSERT_TRUE(sample == peak || sample == -peak);
        }
        EXPECT_EQ(edges(samples), c.firstEdges);
    }
}

// Rendered in pieces the wave is the one rendered at once; a skipped stretch is the silence of
// a wave that ran on, and a restart begins a period.
TEST(SquareWave, PiecesSkipsAndRestartsKeepOrResetItsPlace) {
    constexpr std::uint32_t rate = 44100;
    SquareWave whole;
    std::vector<std::int16_t> once(5000);
    whole.render(once.data(), once.size(), rate, peak);

    SquareWave pieces;
    std::vector<std::int16_t> inPieces(5000);
    pieces.render(inPieces.data(), 1234, rate, peak);
    pieces.skip(1000);
    pieces.render(inPieces.data() + 2234, 5000 - 2234, rate, peak);
    for (std::size_t k = 0; k < once.size(); ++k) {
        if (k < 1234 || k >= 2234) {
            ASSERT_EQ(inPieces[k], once[k]) << "sample " << k;
        }
    }

    pieces.restart();
    std::vector<std::int16_t> again(once.size());
    pieces.render(again.data(), again.size(), rate, peak);
    EXPECT_EQ(again, once);
}

TEST(SquareWave, TheBeepLastsFortyMilliseconds) {
    EXPECT_EQ(beepSamples(48000), 1920u);
    EXPECT_EQ(beepSamples(44100), 1764u);
    EXPECT_EQ(beepSamples(8000), 320u);
}

} // namespace
