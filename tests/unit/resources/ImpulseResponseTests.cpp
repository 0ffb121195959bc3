// The two impulse responses the plug-in embeds, read from the committed files: their byte layout
// (the convolution is handed exactly 531784 bytes), and the timing and voicing they are designed to.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double sampleRate = 44100.0;
    constexpr std::size_t fileBytes = 531784;
    constexpr std::size_t frameCount = 87163;
    constexpr std::size_t peakFrame = 191;

    struct Level
    {
        double frequency, relativeDb;
    };

    struct ResponseExpectation
    {
        const char* fileName;
        std::size_t energyFrame; // first frame by which 99 % of the energy has arrived
        std::vector<Level> levels;
    };

    std::ostream& operator<< (std::ostream& stream, const ResponseExpectation& expectation)
    {
        return stream << expectation.fileName;
    }

    std::vector<Level> responseALevels()
    {
        // Within 1 dB of flat from 100 Hz to 8 kHz, then the top-end roll-off.
        std::vector<Level> levels;
        for (double frequency : { 100.0, 160.0, 250.0, 400.0, 630.0, 1600.0, 2500.0, 4000.0, 6300.0, 8000.0 })
            levels.push_back ({ frequency, 0.0 });
        levels.push_back ({ 13000.0, -4.0 });
        levels.push_back ({ 16000.0, -7.0 });
        levels.push_back ({ 20000.0, -21.0 });
        return levels;
    }

    const ResponseExpectation responseA { "ImpulseResponseA.wav", 205, responseALevels() };

    const ResponseExpectation responseB { "ImpulseResponseB.wav", 401,
                                          { { 100.0, -1.5 }, { 200.0, -14.0 }, { 400.0, -10.0 }, { 700.0, 0.0 },
                                            { 850.0, 0.0 }, { 1200.0, 0.0 }, { 1500.0, 0.0 }, { 2000.0, -3.0 }, { 3000.0, -8.0 },
                                            { 6000.0, -13.0 }, { 16000.0, -22.0 } } };

    std::vector<std::uint8_t> readFile (const std::string& path)
    {
        std::ifstream file (path, std::ios::binary);
        return { std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>() };
    }

    std::uint32_t littleEndian (const std::vector<std::uint8_t>& bytes, std::size_t offset, int byteCount)
    {
        std::uint32_t value = 0;
        for (int i = byteCount - 1; i >= 0; --i)
            value = (value << 8) | bytes.at (offset + static_cast<std::size_t> (i));
        return value;
    }

    struct Chunk
    {
        std::string id;
        std::size_t size;
        std::size_t contentOffset;
    };

    /** The chunks inside the RIFF/WAVE container, in file order; stops at the first one that
        would run past the end of the file. */
    std::vector<Chunk> readChunks (const std::vector<std::uint8_t>& bytes)
    {
        std::vector<Chunk> chunks;
        std::size_t offset = 12;
        while (offset + 8 <= bytes.size())
        {
            Chunk chunk { std::string (bytes.begin() + static_cast<std::ptrdiff_t> (offset),
                                       bytes.begin() + static_cast<std::ptrdiff_t> (offset + 4)),
                          littleEndian (bytes, offset + 4, 4), offset + 8 };
            const std::size_t next = chunk.contentOffset + chunk.size + (chunk.size & 1);
            if (next > bytes.size())
                break;
            chunks.push_back (chunk);
            offset = next;
        }
        return chunks;
    }

    struct DecodedResponse
    {
        std::vector<double> left, right;
    };

    DecodedResponse decodeData (const std::vector<std::uint8_t>& bytes, const Chunk& data)
    {
        DecodedResponse decoded;
        for (std::size_t offset = data.contentOffset; offset + 6 <= data.contentOffset + data.size; offset += 6)
        {
            for (auto* channel : { &decoded.left, &decoded.right })
            {
                const std::size_t sampleOffset = offset + (channel == &decoded.left ? 0 : 3);
                auto value = static_cast<std::int32_t> (littleEndian (bytes, sampleOffset, 3) << 8) / 256; // sign-extend
                channel->push_back (value / 8388608.0);
            }
        }
        return decoded;
    }

    double levelAt (const std::vector<double>& response, double frequency)
    {
        std::complex<double> sum;
        for (std::size_t n = 0; n < response.size(); ++n)
            sum += response[n] * std::polar (1.0, -2.0 * pi * frequency * static_cast<double> (n) / sampleRate);
        return std::abs (sum);
    }

    class ImpulseResponseFile : public ::testing::TestWithParam<ResponseExpectation>
    {
    protected:
        void SetUp() override
        {
            bytes = readFile (std::string (FERROX_SOURCE_DIR) + "/resources/impulse-responses/" + GetParam().fileName);
            ASSERT_EQ (bytes.size(), fileBytes) << "missing or resized: " << GetParam().fileName;
            chunks = readChunks (bytes);
        }

        const Chunk* findChunk (const std::string& id) const
        {
            for (const auto& chunk : chunks)
                if (chunk.id == id)
                    return &chunk;
            return nullptr;
        }

        std::vector<double> leftChannel() const
        {
            const Chunk* data = findChunk ("data");
            return data != nullptr ? decodeData (bytes, *data).left : std::vector<double> {};
        }

        std::vector<std::uint8_t> bytes;
        std::vector<Chunk> chunks;
    };
}

TEST_P (ImpulseResponseFile, HasTheEmbeddedLayoutChunkByChunk)
{
    EXPECT_EQ (std::string (bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ (littleEndian (bytes, 4, 4), fileBytes - 8);
    EXPECT_EQ (std::string (bytes.begin() + 8, bytes.begin() + 12), "WAVE");

    // JUNK, fmt, data, then our own chunk of 8693 bytes whose pad byte ends the file exactly.
    ASSERT_EQ (chunks.size(), 4u);
    const std::vector<std::pair<std::string, std::size_t>> expected { { "JUNK", 52 }, { "fmt ", 16 }, { "data", 522978 } };
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (chunks[i].id, expected[i].first) << "chunk " << i;
        EXPECT_EQ (chunks[i].size, expected[i].second) << "chunk " << i;
    }
    EXPECT_EQ (chunks[3].size, 8693u);
    EXPECT_EQ (chunks[3].contentOffset + 8693 + 1, fileBytes);
    for (const char* standardId : { "JUNK", "fmt ", "data", "LIST", "fact" })
        EXPECT_NE (chunks[3].id, standardId);
}

TEST_P (ImpulseResponseFile, IsStereo24BitPcmAt44100WithTheFullFrameCount)
{
    const Chunk* format = findChunk ("fmt ");
    const Chunk* data = findChunk ("data");
    ASSERT_NE (format, nullptr);
    ASSERT_NE (data, nullptr);

    const std::size_t at = format->contentOffset;
    EXPECT_EQ (littleEndian (bytes, at, 2), 1u);           // integer PCM
    EXPECT_EQ (littleEndian (bytes, at + 2, 2), 2u);       // channels
    EXPECT_EQ (littleEndian (bytes, at + 4, 4), 44100u);   // sample rate
    EXPECT_EQ (littleEndian (bytes, at + 8, 4), 264600u);  // bytes per second
    EXPECT_EQ (littleEndian (bytes, at + 12, 2), 6u);      // bytes per frame
    EXPECT_EQ (littleEndian (bytes, at + 14, 2), 24u);     // bits per sample
    EXPECT_EQ (data->size / 6, frameCount);
    EXPECT_EQ (data->size % 6, 0u);
}

TEST_P (ImpulseResponseFile, BothChannelsCarryTheSameResponse)
{
    const Chunk* data = findChunk ("data");
    ASSERT_NE (data, nullptr);
    const auto decoded = decodeData (bytes, *data);
    ASSERT_EQ (decoded.left.size(), frameCount);
    EXPECT_TRUE (decoded.left == decoded.right);
}

TEST_P (ImpulseResponseFile, PeaksAtFrame191AndGathers99PercentOfItsEnergyOnTime)
{
    const auto response = leftChannel();
    ASSERT_EQ (response.size(), frameCount);

    std::size_t peak = 0;
    double total = 0.0;
    for (std::size_t n = 0; n < response.size(); ++n)
    {
        total += response[n] * response[n];
        if (std::abs (response[n]) > std::abs (response[peak]))
            peak = n;
    }
    EXPECT_EQ (peak, peakFrame);
    EXPECT_GT (response[peak], 0.0) << "the main peak keeps the dry signal's polarity";

    std::size_t energyFrame = 0;
    double running = response[0] * response[0];
    while (running < 0.99 * total)
    {
        ++energyFrame;
        running += response[energyFrame] * response[energyFrame];
    }
    EXPECT_EQ (energyFrame, GetParam().energyFrame);
}

TEST_P (ImpulseResponseFile, LevelsRelativeTo1kHzAreWithin1dBOfTheVoicing)
{
    const auto response = leftChannel();
    ASSERT_EQ (response.size(), frameCount);

    const double reference = levelAt (response, 1000.0);
    for (const auto& level : GetParam().levels)
        EXPECT_NEAR (20.0 * std::log10 (levelAt (response, level.frequency) / reference), level.relativeDb, 1.0)
            << level.frequency << " Hz";
}

INSTANTIATE_TEST_SUITE_P (EmbeddedResponses, ImpulseResponseFile, ::testing::Values (responseA, responseB),
                          [] (const auto& parameterInfo) { return std::string (parameterInfo.param.fileName).substr (0, 16); });
