// The vector tanh of the circuit's block pass against glibc's tanhf, whose bits the stored outputs depend on.
// (The whole float range was compared once, outside the suite; here a spread of bit patterns and every boundary.)

#include "engine/lanes/GlibcTanh.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace
{
    float fromBits (std::uint32_t bits)
    {
        float value;
        std::memcpy (&value, &bits, sizeof value);
        return value;
    }

    std::uint32_t bitsOf (float value)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &value, sizeof bits);
        return bits;
    }

    /** Where glibc's algorithm changes course, with the patterns either side, both signs added below. */
    const std::uint32_t boundaryPatterns[] = {
        0x00000000, 0x00000001, 0x00400000, 0x007fffff,   // zero and denormals
        0x00800000, 0x0b000000,                           // smallest normal, a tiny one
        0x23ffffff, 0x24000000, 0x24000001,               // 2^-55: x (1 + x) below
        0x327fffff, 0x32800000, 0x32800001,               // 2^-26: expm1 returns its argument below
        0x3e317218, 0x3e317219,                           // 2|x| = 0.5 ln2: the reduction starts
        0x3f051591, 0x3f051592,                           // 2|x| = 1.5 ln2: k = -1 taken without rounding below
        0x3f000000, 0x3f7fffff, 0x3f800000, 0x3f800001,   // 0.5 and 1: expm1 of -2|x| below, of 2|x| above
        0x40000000, 0x40800000, 0x41000000,               // 2, 4, 8
        0x40f98871, 0x40f98872,                           // k from 22 to 23 (2|x| = 22.5 ln2)
        0x419ca6b8, 0x419ca6b9,                           // k from 56 to 57 (2|x| = 56.5 ln2)
        0x41afffff, 0x41b00000, 0x41b00001,               // 22: +-1 from here
        0x7f7fffff, 0x7f800000,                           // largest float, infinity
        0x7f800001, 0x7fa00000, 0x7fc00000, 0x7fc12345, 0x7fffffff   // signalling and quiet NaNs with payloads
    };

    std::vector<float> testInputs()
    {
        std::vector<float> inputs;

        for (const auto bits : boundaryPatterns)
        {
            inputs.push_back (fromBits (bits));
            inputs.push_back (fromBits (bits | 0x80000000u));
        }

        // A prime stride through all 2^32 patterns, so that every exponent, both signs and varied mantissas show up.
        for (std::uint64_t bits = 12345; bits < (std::uint64_t { 1 } << 32); bits += 4093)
            inputs.push_back (fromBits (static_cast<std::uint32_t> (bits)));

        inputs.push_back (0.5f);   // an odd count: the last values go through the tail

        return inputs;
    }

    /** The first input whose tanh differs from tanhf's in any bit, if any. */
    std::optional<std::uint32_t> firstDifference (const std::vector<float>& inputs, const std::vector<float>& tanhs)
    {
        for (std::size_t i = 0; i < inputs.size(); ++i)
            if (bitsOf (tanhs[i]) != bitsOf (tanhf (inputs[i])))
                return bitsOf (inputs[i]);

        return std::nullopt;
    }

    std::vector<float> tanhsOfFloats (const std::vector<float>& inputs)
    {
        std::vector<float> tanhs (inputs.size());
        tanhOfArray (inputs.data(), tanhs.data(), static_cast<int> (inputs.size()));
        return tanhs;
    }

    std::vector<float> tanhsOfPairs (const std::vector<float>& inputs)
    {
        // Pairs of two values each, and one more pair if the count is odd, to reach the lone last pair.
        std::vector<FloatPair> pairs ((inputs.size() + 1) / 2), pairTanhs (pairs.size());

        for (std::size_t i = 0; i < pairs.size(); ++i)
            pairs[i] = FloatPair (inputs[2 * i], 2 * i + 1 < inputs.size() ? inputs[2 * i + 1] : 0.0f);

        tanhOfArray (pairs.data(), pairTanhs.data(), static_cast<int> (pairs.size()));

        std::vector<float> tanhs (inputs.size());

        for (std::size_t i = 0; i < inputs.size(); ++i)
            tanhs[i] = pairTanhs[i / 2].lane (static_cast<int> (i % 2));

        for (const auto& pair : pairTanhs)
        {
            EXPECT_EQ (bitsOf (pair.lane (2)), 0u);
            EXPECT_EQ (bitsOf (pair.lane (3)), 0u);
        }

        return tanhs;
    }

    class GlibcTanh : public ::testing::TestWithParam<bool> {};
}

TEST_P (GlibcTanh, FloatArraysGiveTanhfBits)
{
    std::optional<juce::ScopedNoDenormals> flushDenormals;   // FTZ and DAZ, as the engine runs, or neither

    if (GetParam())
        flushDenormals.emplace();

    const auto inputs = testInputs();
    const auto difference = firstDifference (inputs, tanhsOfFloats (inputs));
    EXPECT_FALSE (difference.has_value()) << "input bits " << std::hex << difference.value_or (0);
}

TEST_P (GlibcTanh, PairArraysGiveTanhfBitsAndClearHighLanes)
{
    std::optional<juce::ScopedNoDenormals> flushDenormals;   // FTZ and DAZ, as the engine runs, or neither

    if (GetParam())
        flushDenormals.emplace();

    const auto inputs = testInputs();
    const auto difference = firstDifference (inputs, tanhsOfPairs (inputs));
    EXPECT_FALSE (difference.has_value()) << "input bits " << std::hex << difference.value_or (0);
}

INSTANTIATE_TEST_SUITE_P (DenormalModes, GlibcTanh, ::testing::Bool(),
                          [] (const ::testing::TestParamInfo<bool>& mode) { return mode.param ? "FlushToZero" : "Ieee"; });
