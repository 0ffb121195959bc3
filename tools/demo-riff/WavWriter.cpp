/*
 * Builds the whole file in memory, a RIFF header, a 16-byte PCM format chunk and a data chunk of
 * 24-bit little-endian samples, then writes it at once and reports the stream's state.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace ferrox::demoriff
{
namespace
{
    void put (std::vector<char>& bytes, std::uint32_t value, int byteCount)
    {
        // Little-endian: lowest byte first.
        for (int i = 0; i < byteCount; ++i)
            bytes.push_back (static_cast<char> ((value >> (8 * i)) & 0xffu));
    }

    void putId (std::vector<char>& bytes, const char* id) { bytes.insert (bytes.end(), id, id + 4); }
}

bool writeMono24BitWav (const std::string& path, const std::vector<double>& samples, int sampleRate)
{
    constexpr std::uint32_t bytesPerSample = 3;
    const auto dataBytes = static_cast<std::uint32_t> (samples.size() * bytesPerSample);
    // Chunks end on an even byte: 3 samples give 9 data bytes, padded to 10.
    const std::uint32_t paddedDataBytes = dataBytes + (dataBytes & 1u);

    std::vector<char> bytes;
    putId (bytes, "RIFF");
    // 4 for WAVE, 8 + 16 for the fmt chunk, 8 for the data header, plus the padded data.
    put (bytes, 4 + 8 + 16 + 8 + paddedDataBytes, 4);
    putId (bytes, "WAVE");

    putId (bytes, "fmt ");
    put (bytes, 16, 4);
    put (bytes, 1, 2); // integer PCM
    put (bytes, 1, 2); // mono
    put (bytes, static_cast<std::uint32_t> (sampleRate), 4);
    put (bytes, static_cast<std::uint32_t> (sampleRate) * bytesPerSample, 4);
    put (bytes, bytesPerSample, 2);
    put (bytes, 24, 2);

    putId (bytes, "data");
    put (bytes, dataBytes, 4);
    constexpr double fullScale = 8388608.0;
    for (double sample : samples)
    {
        // Clamped to [-8388608, 8388607], so +1.0 lands on 8388607.
        const double scaled = std::clamp (std::round (sample * fullScale), -fullScale, fullScale - 1.0);
        // Through int32 for two's complement; the low three bytes keep the sign, so -1 becomes FF
        // FF FF.
        put (bytes, static_cast<std::uint32_t> (static_cast<std::int32_t> (scaled)), 3);
    }
    if (dataBytes & 1u)
        bytes.push_back (0);

    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file.write (bytes.data(), static_cast<std::streamsize> (bytes.size()));
    return static_cast<bool> (file);
}
} // namespace ferrox::demoriff
