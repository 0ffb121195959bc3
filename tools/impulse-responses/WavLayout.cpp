#include "WavLayout.h"

#include <stdexcept>

namespace ferrox::irtool
{
namespace
{
    void appendId (std::vector<std::uint8_t>& bytes, const char* id)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back (static_cast<std::uint8_t> (id[i]));
    }

    void appendLittleEndian (std::vector<std::uint8_t>& bytes, std::uint32_t value, int byteCount)
    {
        for (int i = 0; i < byteCount; ++i)
            bytes.push_back (static_cast<std::uint8_t> ((value >> (8 * i)) & 0xffu));
    }

    void appendChunkHeader (std::vector<std::uint8_t>& bytes, const char* id, std::size_t size)
    {
        appendId (bytes, id);
        appendLittleEndian (bytes, static_cast<std::uint32_t> (size), 4);
    }
}

std::vector<std::uint8_t> encodeImpulseResponseWav (const std::vector<std::int32_t>& samples,
                                                    const std::string& description)
{
    using namespace wavLayout;

    if (samples.size() != frames)
        throw std::invalid_argument ("an impulse response must have exactly the file's frame count");

    std::vector<std::uint8_t> bytes;
    bytes.reserve (fileBytes);

    appendId (bytes, "RIFF");
    appendLittleEndian (bytes, static_cast<std::uint32_t> (fileBytes - 8), 4);
    appendId (bytes, "WAVE");

    // JUNK is the conventional placeholder a writer reserves before "fmt "; readers skip it.
    appendChunkHeader (bytes, "JUNK", junkBytes);
    bytes.insert (bytes.end(), paddedSize (junkBytes), 0);

    const std::uint16_t blockAlign = channels * (bitsPerSample / 8);
    appendChunkHeader (bytes, "fmt ", formatBytes);
    appendLittleEndian (bytes, 1, 2); // integer PCM
    appendLittleEndian (bytes, channels, 2);
    appendLittleEndian (bytes, sampleRate, 4);
    appendLittleEndian (bytes, sampleRate * blockAlign, 4);
    appendLittleEndian (bytes, blockAlign, 2);
    appendLittleEndian (bytes, bitsPerSample, 2);

    appendChunkHeader (bytes, "data", dataBytes);
    for (const auto sample : samples)
    {
        if (sample < -(1 << 23) || sample >= (1 << 23))
            throw std::out_of_range ("sample does not fit 24 bits");
        for (std::uint16_t channel = 0; channel < channels; ++channel)
            appendLittleEndian (bytes, static_cast<std::uint32_t> (sample), 3);
    }
    bytes.insert (bytes.end(), paddedSize (dataBytes) - dataBytes, 0);

    appendChunkHeader (bytes, descriptionChunkId, descriptionBytes);
    std::string text = description.substr (0, descriptionBytes);
    text.resize (paddedSize (descriptionBytes), '\0');
    bytes.insert (bytes.end(), text.begin(), text.end());

    if (bytes.size() != fileBytes)
        throw std::logic_error ("impulse response file came out at the wrong size");
    return bytes;
}
} // namespace ferrox::irtool
