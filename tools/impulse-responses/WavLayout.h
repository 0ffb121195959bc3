#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ferrox::irtool
{
/** The file layout both impulse responses share, byte for byte.

    RIFF header, a "JUNK" chunk, "fmt " (PCM), "data", and our own description chunk last. The
    plug-in embeds the files whole and hands exactly this many bytes to its convolution, so every
    size here is fixed rather than derived from the content.
*/
namespace wavLayout
{
    constexpr std::uint32_t sampleRate = 44100;
    constexpr std::uint16_t channels = 2;
    constexpr std::uint16_t bitsPerSample = 24;
    constexpr std::size_t frames = 87163;

    constexpr std::size_t junkBytes = 52;
    constexpr std::size_t formatBytes = 16;
    constexpr std::size_t dataBytes = frames * channels * (bitsPerSample / 8);
    constexpr std::size_t descriptionBytes = 8693;
    constexpr const char* descriptionChunkId = "FXds";

    constexpr std::size_t chunkHeaderBytes = 8;
    constexpr std::size_t paddedSize (std::size_t bytes) { return bytes + (bytes & 1); }
    constexpr std::size_t fileBytes = 12 + chunkHeaderBytes + paddedSize (junkBytes) + chunkHeaderBytes + formatBytes
                                      + chunkHeaderBytes + paddedSize (dataBytes) + chunkHeaderBytes
                                      + paddedSize (descriptionBytes);

    static_assert (dataBytes == 522978);
    static_assert (fileBytes == 531784);
} // namespace wavLayout

/** Encodes a mono response as the two identical channels of a file of the layout above.

    @param samples      wavLayout::frames values, each a signed 24-bit integer
    @param description  text for the description chunk; padded with zero bytes, cut if too long
*/
std::vector<std::uint8_t> encodeImpulseResponseWav (const std::vector<std::int32_t>& samples,
                                                    const std::string& description);
} // namespace ferrox::irtool
