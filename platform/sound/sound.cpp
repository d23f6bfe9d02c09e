#include "platform/sound/sound.h"

#include "core/sound_pattern.h"
#include "platform/sound/volume.h"

#include <SDL.h>
#include <algorithm>
#include <alsa/asoundlib.h>
#include <atomic>
#include <cstdint>

namespace {

constexpr int sampleRate = 44100;
constexpr Uint16 deviceFrames = 512;
constexpr std::int16_t amplitude = 6000;

struct ToneDevice {
    SDL_AudioDeviceID id = 0;
    bool tried = false;
};

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports a machine without a sound card on stderr, line by line, while SDL probes it;
// the probe's outcome is all that matters here, so its reports are held back meanwhile.
class QuietAlsa {
  public:
    QuietAlsa() { snd_lib_error_set_handler(ignoreAlsaError); }
    ~QuietAlsa() { snd_lib_error_set_handler(nullptr); }
};

// A device that takes queued samples, or, with a `callback`, one that asks for them.
SDL_AudioDeviceID openOutput(SDL_AudioCallback callback = nullptr, void* userdata = nullptr,
                             int rate = sampleRate) {
    const QuietAlsa quiet;
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = deviceFrames;
    wanted.callback = callback;
    wanted.userdata = userdata;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0)) {
            return id;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // A machine without sound (ALSA initialises, then no device opens) still beeps in time,
    // silently: the dummy driver takes the samples at the pace of a real device.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return 0;
    }
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
}

// Queues the tone in small pieces from a buffer on the stack, so that a beep during emulation
// allocates nothing of its own.
void queueTone(SDL_AudioDeviceID id, unsigned frequency, std::uint64_t frames) {
    const std::int16_t peak = scaledAmplitude(amplitude);
    std::int16_t piece[1024];
    SquareWave wave;
    std::uint64_t done = 0;
    while (done < frames) {
        std::uint64_t count = frames - done < 1024 ? frames - done : 1024;
        wave.render(piece, count, sampleRate, peak, frequency);
        SDL_QueueAudio(id, piece, static_cast<Uint32>(count * sizeof(std::int16_t)));
        done += count;
    }
}

// The tone that sounds for as long as the caller wants: the device's own thread asks for
// samples and gets the square wave while `frequency` is not 0, silence otherwise. The phase runs
// on through the silences, which costs nothing and keeps the wave's edges where they were.
struct ContinuousTone {
    SDL_AudioDeviceID id = 0;
    bool tried = false;
    std::atomic<unsigned> frequency{0};
    SquareWave wave; // the device thread's alone
};

void fillTone(void* userdata, Uint8* stream, int length) {
    auto* tone = static_cast<ContinuousTone*>(userdata);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    const int count = length / static_cast<int>(sizeof(std::int16_t));
    const unsigned frequency = tone->frequency.load(std::memory_order_relaxed);
    const auto samplesAsked = static_cast<std::size_t>(count);
    if (frequency == 0) {
        std::fill(samples, samples + samplesAsked, std::int16_t{0});
        tone->wave.skip(samplesAsked);
        return;
    }
    tone->wave.render(samples, samplesAsked, sampleRate, scaledAmplitude(amplitude), frequency);
}

ContinuousTone continuousTone;

} // namespace

void startTone(unsigned frequency) {
    ContinuousTone& tone = continuousTone;
    if (!tone.tried) {
        tone.tried = true;
        tone.id = openOutput(fillTone, &tone);
        if (tone.id != 0) {
            SDL_PauseAudioDevice(tone.id, 0);
        }
    }
    tone.frequency.store(frequency, std::memory_order_relaxed);
}

void stopTone() {
    continuousTone.frequency.store(0, std::memory_order_relaxed);
}

void beep(unsigned frequency, unsigned milliseconds) {
    static ToneDevice device;
    if (!device.tried) {
        device.tried = true;
        device.id = openOutput();
    }
    const Uint64 start = SDL_GetTicks64();
    if (device.id == 0 || frequency == 0) {
        SDL_Delay(milliseconds);
        return;
    }
    queueTone(device.id, frequency, std::uint64_t{milliseconds} * sampleRate / 1000);
    SDL_PauseAudioDevice(device.id, 0);
    // The tone has ended once the queue is empty and the device has played its last buffer.
    // A device that stops taking samples cannot hold the caller for longer than a few tones.
    const Uint64 bufferMs = deviceFrames * 1000 / sampleRate + 1;
    const Uint64 giveUp = start + 4 * Uint64{milliseconds} + 100;
    while (SDL_GetQueuedAudioSize(device.id) > 0 && SDL_GetTicks64() < giveUp) {
        SDL_Delay(1);
    }
    const Uint64 end = std::max(start + milliseconds, SDL_GetTicks64() + bufferMs);
    while (SDL_GetTicks64() < end) {
        SDL_Delay(1);
    }
    SDL_PauseAudioDevice(device.id, 1);
    SDL_ClearQueuedAudio(device.id);
}

void queueSamples(const std::int16_t* samples, std::size_t count) {
    static ToneDevice device;
    if (!device.tried) {
        device.tried = true;
        device.id = openOutput(nullptr, nullptr, static_cast<int>(queuedSampleRate));
        if (device.id != 0) {
            SDL_PauseAudioDevice(device.id, 0);
        }
    }
    if (device.id == 0 || count == 0) {
        return;
    }
    constexpr Uint32 frameBytes = queuedSampleRate / 60 * sizeof(std::int16_t);
    const Uint32 queued = SDL_GetQueuedAudioSize(device.id);
    if (queued > 4 * frameBytes) {
        return;
    }
    if (queued == 0) {
        static constexpr std::int16_t lead[queuedSampleRate / 60] = {};
        SDL_QueueAudio(device.id, lead, sizeof lead);
    }
    SDL_QueueAudio(device.id, samples, static_cast<Uint32>(count * sizeof(std::int16_t)));
}
