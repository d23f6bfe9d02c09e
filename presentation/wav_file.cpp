/*
 * Builds a whole WAV image in memory, a 44-byte header and then the samples, and hands it to the
 * file writer in one piece.
 */
#include "presentation/wav_file.h"

#include "core/little_endian.h"
#include "platform/files/files.h"

std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples,
                                  std::uint32_t sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> bytes = {'R', 'I', 'F', 'F'};
    bytes.reserve(44 + dataBytes);
    // The RIFF size leaves out its own field and the four bytes before it: 100 samples give 236
    // here and 244 bytes in all.
    appendLittleU32(bytes, 36 + dataBytes);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    appendLittleU32(bytes, 16);
    appendLittleU16(bytes, 1); // PCM
    appendLittleU16(bytes, 1); // mono
    appendLittleU32(bytes, sampleRate);
    appendLittleU32(bytes, sampleRate * 2);
    appendLittleU16(bytes, 2);
    appendLittleU16(bytes, 16);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    appendLittleU32(bytes, dataBytes);
    for (const std::int16_t sample : samples) {
        // The cast keeps the bit pattern: -2 becomes 0xFFFE, stored as FE FF.
        appendLittleU16(bytes, static_cast<std::uint16_t>(sample));
    }
    return bytes;
}

std::string writeWavFile(const std::string& path, const std::vector<std::int16_t>& samples,
                         std::uint32_t sampleRate) {
    const std::vector<std::uint8_t> bytes = wavFile(samples, sampleRate);
    return writeWholeFile(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, 0644);
}
