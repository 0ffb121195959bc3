// The impulse-response stage against an exact direct-form convolution in double with the same prepared
// response, and the prepared responses against what juce::dsp::Convolution loads from the same files.

#include "ExactConvolution.h"

#include "engine/ImpulseResponseStage.h"
#include "engine/RealFft.h"

#include <gtest/gtest.h>

#include <complex>
#include <iostream>
#include <map>
#include <memory>
#include <random>

namespace
{
    using Response = ImpulseResponses::Response;

    constexpr int largestHostBlock = 4096;

    /** One stage per rate, prepared once: preparing both responses at 192 kHz takes a moment. */
    ImpulseResponseStage& stageFor (double rate, int numChannels)
    {
        static std::map<std::pair<double, int>, std::unique_ptr<ImpulseResponseStage>> stages;
        auto& stage = stages[{ rate, numChannels }];

        if (stage == nullptr)
        {
            stage = std::make_unique<ImpulseResponseStage>();
            stage->prepare (rate, largestHostBlock, numChannels);
        }

        return *stage;
    }

    std::vector<float> noise (int length, float level, unsigned seed)
    {
        std::mt19937 generator (seed);
        std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
        std::vector<float> samples ((size_t) length);

        for (auto& sample : samples)
            sample = level * distribution (generator);

        return samples;
    }

    /** Output samples worth checking: the head and the first segments' hand-over, each segment's start, the end
        of the response, the end of the input, and random ones everywhere else. */
    std::vector<int> samplesToCheck (const PartitionLayout& layout, int responseLength, int inputLength, int total)
    {
        std::vector<int> indices;

        for (int n = 0; n < 3 * layout.headLength; ++n)
            indices.push_back (n);

        std::vector<int> edges { responseLength, inputLength, inputLength + responseLength - 1 };

        for (const auto& segment : layout.segments)
            edges.push_back (segment.offset);

        for (int edge : edges)
            for (int n = edge - 24; n < edge + 24; ++n)
                indices.push_back (n);

        std::mt19937 generator (5);
        std::uniform_int_distribution<int> anywhere (0, total - 1);

        for (int i = 0; i < 300; ++i)
            indices.push_back (anywhere (generator));

        indices.erase (std::remove_if (indices.begin(), indices.end(), [total] (int n) { return n < 0 || n >= total; }),
                       indices.end());
        return indices;
    }

    struct AccuracyCase
    {
        double rate;
        int blockSize;
        int numChannels;
        float level;          // peak of the input noise; 0 is silence
        Response response;
        int restartAfter;     // > 0: the response is selected again after this many samples (history cleared)
    };

    std::ostream& operator<< (std::ostream& stream, const AccuracyCase& c)
    {
        return stream << c.rate << " Hz, blocks of " << c.blockSize << ", " << c.numChannels << " ch, level "
                      << c.level << ", response " << (c.response == Response::a ? "A" : "B")
                      << (c.restartAfter > 0 ? ", restarted after " + std::to_string (c.restartAfter) : std::string());
    }
}

TEST (RealFft, MatchesTheDiscreteFourierTransformAndInvertsScaledBySize)
{
    for (int size : { 4, 8, 64, 1024 })
    {
        SCOPED_TRACE (size);
        const RealFft fft (size);
        const auto x = noise (size, 1.0f, (unsigned) size);
        std::vector<float> re ((size_t) size / 2), im ((size_t) size / 2), back ((size_t) size);
        fft.forward (x.data(), re.data(), im.data());

        for (int k = 0; k <= size / 2; ++k)
        {
            std::complex<double> exact;

            for (int n = 0; n < size; ++n)
                exact += (double) x[(size_t) n] * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * k * n / size);

            // Slot 0 carries bin 0 in re and bin size / 2 in im; both are real.
            const std::complex<double> fast = k == 0          ? std::complex<double> (re[0], 0.0)
                                              : k == size / 2 ? std::complex<double> (im[0], 0.0)
                                                              : std::complex<double> (re[(size_t) k], im[(size_t) k]);
            EXPECT_NEAR (std::abs (fast - exact), 0.0, 1e-5 * size) << "bin " << k;
        }

        fft.inverseScaledBySize (re.data(), im.data(), back.data());

        for (int n = 0; n < size; ++n)
            EXPECT_NEAR (back[(size_t) n] / (float) size, x[(size_t) n], 1e-5f) << "sample " << n;
    }
}

TEST (ImpulseResponseStage, StaysWithinTheAllowedErrorOfTheExactConvolution)
{
    const AccuracyCase cases[] = {
        { 44100.0,  1,                1, 1.0f,  Response::a, 0 },
        { 44100.0,  17,               2, 40.0f, Response::b, 0 },
        { 44100.0,  512,              2, 0.0f,  Response::a, 0 },
        { 48000.0,  256,              2, 1.0f,  Response::a, 0 },
        { 48000.0,  64,               1, 40.0f, Response::b, 0 },
        { 48000.0,  largestHostBlock, 2, 1e-3f, Response::b, 0 },
        { 48000.0,  17,               2, 1.0f,  Response::a, 12345 },
        { 96000.0,  256,              1, 40.0f, Response::a, 0 },
        { 96000.0,  512,              2, 1.0f,  Response::b, 777 },
        { 96000.0,  1,                2, 1.0f,  Response::b, 0 },
        { 192000.0, largestHostBlock, 2, 40.0f, Response::a, 0 },
        { 192000.0, 17,               1, 1.0f,  Response::b, 100001 },
        { 192000.0, 256,              2, 1e-3f, Response::b, 0 },
        { 192000.0, 64,               2, 0.0f,  Response::a, 0 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (testCase));
        auto& stage = stageFor (testCase.rate, testCase.numChannels);
        const auto& taps = stage.getPreparedTaps (testCase.response);
        const int responseLength = taps.getNumSamples();
        const auto layout = ImpulseResponseStage::layoutFor (responseLength);

        // Enough input to fill every partition, then silence while the tail rings out.
        const int inputLength = responseLength + 2 * layout.getLongestBlockSize() + 1000;
        const int total = inputLength + responseLength + 500;
        const int start = testCase.restartAfter;

        std::vector<std::vector<float>> inputs;

        for (int ch = 0; ch < testCase.numChannels; ++ch)
        {
            auto x = noise (start + inputLength, testCase.level, 17u + (unsigned) ch);
            x.resize ((size_t) (start + total), 0.0f);
            inputs.push_back (std::move (x));
        }

        auto outputs = inputs;
        stage.select (testCase.response);

        for (int done = 0; done < start + total;)
        {
            // A restart lands inside a host block, as a switch inside the host's block would.
            int length = std::min (testCase.blockSize, start + total - done);

            if (done < start && done + length > start)
                length = start - done;

            float* channels[2] = { outputs[0].data() + done, testCase.numChannels > 1 ? outputs[1].data() + done : nullptr };
            stage.process (juce::dsp::AudioBlock<float> (channels, (size_t) testCase.numChannels, (size_t) length));
            done += length;

            if (done == start && start > 0)
                stage.select (testCase.response);
        }

        double worst = 0.0;

        for (int ch = 0; ch < testCase.numChannels; ++ch)
        {
            const std::vector<float> heard (inputs[(size_t) ch].begin() + start, inputs[(size_t) ch].end());
            const float* h = taps.getReadPointer (juce::jmin (ch, taps.getNumChannels() - 1));

            for (int n : samplesToCheck (layout, responseLength, inputLength, total))
            {
                const double exact = exactConvolutionAt (h, responseLength, heard, n);
                const float fast = outputs[(size_t) ch][(size_t) (start + n)];
                const double ratio = deviationRatio (fast, exact);
                worst = std::max (worst, ratio);
                ASSERT_LE (ratio, 1.0) << "channel " << ch << ", sample " << n << ": " << fast << " against " << exact;
            }
        }

        std::cout << "[ figures  ] " << ::testing::PrintToString (testCase) << ": worst deviation "
                  << worst * 1e-5 << " x max (1, |exact|)" << std::endl;
    }
}

TEST (ImpulseResponseStage, PreparesTheResponsesJuceConvolutionLoadsFromTheSameFiles)
{
    // JUCE keeps its loaded response inside its engine; an impulse through a settled juce::dsp::Convolution gives
    // it back, with the rounding of JUCE's own FFT convolution.
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (auto response : { Response::a, Response::b })
        {
            SCOPED_TRACE (std::to_string (rate) + (response == Response::a ? " Hz, response A" : " Hz, response B"));
            auto& stage = stageFor (rate, 2);
            const auto& taps = stage.getPreparedTaps (response);
            const int length = taps.getNumSamples();
            const auto file = ImpulseResponses::get (response);

            juce::dsp::Convolution convolution;
            constexpr int block = 512;
            convolution.prepare ({ rate, (juce::uint32) block, 2 });
            convolution.loadImpulseResponse (file.data, file.size, juce::dsp::Convolution::Stereo::yes,
                                             juce::dsp::Convolution::Trim::no,
                                             ImpulseResponseStage::maximumFileFramesFor (rate),
                                             juce::dsp::Convolution::Normalise::yes);

            juce::AudioBuffer<float> buffer (2, block);
            const auto deadline = juce::Time::getMillisecondCounter() + 20000;

            while (convolution.getCurrentIRSize() != length && juce::Time::getMillisecondCounter() < deadline)
            {
                buffer.clear();
                juce::dsp::AudioBlock<float> silence (buffer);
                convolution.process (juce::dsp::ProcessContextReplacing<float> (silence));
                juce::Thread::sleep (2);
            }

            ASSERT_EQ (convolution.getCurrentIRSize(), length);
            convolution.reset();   // ends the crossfade from the previous response

            double worst = 0.0;
            float peak = 0.0f;

            for (int start = 0; start < length + 2 * block; start += block)
            {
                buffer.clear();

                if (start == 0)
                {
                    buffer.setSample (0, 0, 1.0f);
                    buffer.setSample (1, 0, 1.0f);
                }

                juce::dsp::AudioBlock<float> audio (buffer);
                convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));

                for (int ch = 0; ch < 2; ++ch)
                {
                    for (int i = 0; i < block; ++i)
                    {
                        const int n = start + i;
                        const float prepared = n < length ? taps.getSample (juce::jmin (ch, taps.getNumChannels() - 1), n) : 0.0f;
                        worst = std::max (worst, (double) std::abs (buffer.getSample (ch, i) - prepared));
                        peak = std::max (peak, std::abs (prepared));
                    }
                }
            }

            // Equal up to the rounding of JUCE's FFT convolution; a different length, resampling or scale would
            // show by orders of magnitude more.
            EXPECT_LT (worst, 1e-6 * peak) << "peak " << peak;
            std::cout << "[ figures  ] " << rate << " Hz, response " << (response == Response::a ? "A" : "B")
                      << ": " << length << " taps, largest difference to JUCE's " << worst << " (peak " << peak << ")"
                      << std::endl;
        }
    }
}
