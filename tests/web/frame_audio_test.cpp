#include "core/machine_state.h"
#include "core/sound_pattern.h"
#include "web/frame_audio.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// XO-CHIP's frame is the core's pattern at the state's pitch, scaled to the page's samples, and
// it moves the play position on as the core's renderer does; a silent frame leaves it.
TEST(FrameAudio, XoChipsFrameIsThePatternAtItsPitch) {
    constexpr int rate = 48000;
    constexpr int frame = rate / FrameAudio::framesPerSecond;
    const struct {
        std::uint8_t pitch;
        MachineState::SoundPattern pattern;
    } cases[] = {
        {64, MachineState::squareWavePattern},
        {200,
         {0xF0, 0x0F, 0xAA, 0x55, 0x00, 0xFF, 0x81, 0x7E, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE,
          0xF0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pitch));
        auto page = std::make_unique<MachineState>();
        page->pitch = c.pitch;
        page->audioPattern = c.pattern;
        page->patternPosition = 12345;
        auto core = std::make_unique<MachineState>(*page);

        FrameAudio audio;
        for (int run = 0; run < 2; ++run) {
            ASSERT_EQ(audio.renderPattern(rate, *page, true), frame);
            std::vector<std::int16_t> expected(frame);
            renderPattern(*core, expected.data(), expected.size(), rate, 8192);
            for (int i = 0; i < frame; ++i) {
                ASSERT_FLOAT_EQ(audio.data()[i], expected[i] / 32768.0f) << "sample " << i;
            }
            EXPECT_EQ(page->patternPosition, core->patternPosition);
        }
        const std::uint32_t position = page->patternPosition;
        ASSERT_EQ(audio.renderPattern(rate, *page, false), frame);
        for (int i = 0; i < frame; ++i) {
            ASSERT_EQ(audio.data()[i], 0.0f) << "sample " << i;
        }
        EXPECT_EQ(page->patternPosition, position);
    }
}

// The tone is the core's square wave scaled to the page's samples, running on through the
// frames and the silences between them; a beep sounds the wave for 40 ms and then is silent.
TEST(FrameAudio, TheToneAndTheBeepAreTheCoresSquareWave) {
    constexpr int rate = 44100;
    constexpr int frame = rate / FrameAudio::framesPerSecond;
    const struct {
        bool toneOn;
        std::uint32_t newBeeps;
        int soundingSamples;
    } frames[] = {
        // 1764 samples of beep: two whole frames of 735 and 294 of the third.
        {true, 0, frame},  {true, 0, frame},  {false, 0, 0},
        {false, 1, frame}, {false, 0, frame}, {false, 0, 1764 - 2 * frame},
        {false, 0, 0},     {true, 1, frame},
    };
    FrameAudio audio;
    SquareWave wave;
    int index = 0;
    for (const auto& f : frames) {
        SCOPED_TRACE(index++);
        ASSERT_EQ(audio.render(rate, f.toneOn, f.newBeeps), frame);
        std::vector<std::int16_t> expected(frame);
        wave.render(expected.data(), expected.size(), rate, 8192);
        for (int i = 0; i < frame; ++i) {
            const float sample = i < f.soundingSamples ? expected[i] / 32768.0f : 0.0f;
            ASSERT_EQ(audio.data()[i], sample) << "sample " << i;
        }
    }
}

} // namespace
