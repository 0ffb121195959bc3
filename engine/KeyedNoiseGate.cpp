#include "KeyedNoiseGate.h"

#include "ExactFloatExp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace
{
    float coefficientForMilliseconds (double milliseconds, double rate) noexcept
    {
        return static_cast<float> (std::exp (-1.0 / (milliseconds * rate * 0.001)));
    }

    // The counters only need to tell whether the hold time has passed; stopping at the top keeps
    // that answer right however long a branch lasts.
    void countUp (int& counter) noexcept
    {
        if (counter < INT_MAX)
            ++counter;
    }
}

void KeyedNoiseGate::prepare (double hostRate) noexcept
{
    sampleRate = hostRate;
    coefA = static_cast<float> (std::exp (-1.0 / (hostRate * 10.0 * 0.001)));
    coefB = static_cast<float> (std::exp (-1.0 / (hostRate * 100.0 * 0.001)));
    threshold = 3.1622778e-5f;
    holdSamples = static_cast<float> (3.0 * hostRate * 0.001);
    adaptCoef = coefficientForMilliseconds (200.0, hostRate);
    baseTimeA = 40.0f;
    baseTimeB = 40.0f;
    adaptive = true;

    // The rate changed the coefficients of every time: forget the remembered ones.
    lastTimeA = -1.0f;
    lastTimeB = -1.0f;
}

void KeyedNoiseGate::settleOnSilence() noexcept
{
    // The mean square of a silent key sinks to the floor its 1e-13 term holds it at, 1e-13 / (1 - w). From that
    // estimate the tracker itself is run until it rests, so that the value is one silence actually reaches.
    constexpr int maximumSteps = 64;
    float silentPeak = 0.0f;
    meanSquare = static_cast<float> (1e-13 / (1.0 - static_cast<double> (adaptCoef)));

    for (int step = 0; step < maximumSteps; ++step)
    {
        const float before = meanSquare;
        trackKey (0.0f, silentPeak, meanSquare);

        if (meanSquare == before)
            break;
    }

    peak = 0.0f;
    envelope = 0.0f;
    target = 0.0f;
    previousGain = 0.0f;
    gain = 0.0f;

    // Silence keeps a closed gate in the opening-or-steady branch, whose counter has long passed the hold.
    closeCount = 0;
    openCount = INT_MAX;
}

float KeyedNoiseGate::process (float key, float x) noexcept
{
    if (adaptive)
    {
        trackKey (key, peak, meanSquare);
        squaredCrestFactor = crestFactorSquared (peak, meanSquare);

        const float tA = 2.0f * baseTimeA / squaredCrestFactor;
        const float tB = 2.0f * baseTimeB / squaredCrestFactor;
        const float timeA = std::max (3.0f, tA);
        const float timeB = std::max (3.0f, tB - tA);

        // A time equal to the last one reuses its coefficient (with equal base times timeB never leaves 3 ms),
        // and a new one takes the exact shortcut of exactFloatExp instead of a full exp call.
        if (! std::equal_to<float>() (timeA, lastTimeA))
        {
            lastTimeA = timeA;
            lastCoefA = coefficientForTime (timeA);
        }

        if (! std::equal_to<float>() (timeB, lastTimeB))
        {
            lastTimeB = timeB;
            lastCoefB = coefficientForTime (timeB);
        }

        coefA = lastCoefA;
        coefB = lastCoefB;
    }

    return applyGain (key, x);
}

void KeyedNoiseGate::processBlock (const float* keys, float* samples, int numSamples) noexcept
{
    KeyedNoiseGate* gate = this;
    processBlocks (&gate, &keys, &samples, 1, numSamples);
}

bool KeyedNoiseGate::canSplitPasses() const noexcept
{
    // The split relies on the opening time staying at 3 ms, which holds whenever both base times are equal (as
    // prepare sets them): tB - tA is then zero, or not a number, and max (3, tB - tA) is 3.
    return adaptive && std::equal_to<float>() (baseTimeA, baseTimeB);
}

inline float KeyedNoiseGate::GainState::apply (float key, float x, float closingCoefficient) noexcept
{
    // The envelope rises by a share of the excess and decays with the opening coefficient.
    const double k = std::abs (static_cast<double> (key));
    const double env = static_cast<double> (envelope);
    envelope = static_cast<float> (std::max (k - env, 0.0) * (1.0 - static_cast<double> (closingCoefficient))
                                   + static_cast<double> (openingCoefficient) * env);

    target = envelope < threshold ? 0.0f : 1.0f;

    if (previousGain > target)
    {
        openCount = 0;
        countUp (closeCount);

        if (! (holdSamples > static_cast<float> (closeCount)))
            gain = closingCoefficient * gain + (1.0f - closingCoefficient) * target;
    }
    else
    {
        closeCount = 0;
        countUp (openCount);

        if (! (holdSamples > static_cast<float> (openCount)))
            gain = openingCoefficient * gain + (1.0f - openingCoefficient) * target;
    }

    previousGain = gain;
    return x * gain;
}

void KeyedNoiseGate::processBlocks (KeyedNoiseGate* const* gates, const float* const* keys, float* const* samples,
                                    int numChannels, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    if (numChannels == 2 && gates[0]->canSplitPasses() && gates[1]->canSplitPasses())
    {
        processInPasses<2> ({ gates[0], gates[1] }, { keys[0], keys[1] }, { samples[0], samples[1] }, numSamples);
        return;
    }

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& gate = *gates[ch];

        if (gate.canSplitPasses())
        {
            processInPasses<1> ({ &gate }, { keys[ch] }, { samples[ch] }, numSamples);
        }
        else
        {
            for (int n = 0; n < numSamples; ++n)
                samples[ch][n] = gate.process (keys[ch][n], samples[ch][n]);
        }
    }
}

template <std::size_t numChannels>
void KeyedNoiseGate::processInPasses (std::array<KeyedNoiseGate*, numChannels> gates,
                                      std::array<const float*, numChannels> keys,
                                      std::array<float*, numChannels> samples, int numSamples) noexcept
{
    // A chunk at a time, in three passes:
    //  1. the crest-factor trackers, short recurrences sample after sample;
    //  2. each sample's closing coefficient, which depends only on that sample's statistics, so the compiler runs
    //     these loops several samples at a time;
    //  3. the envelope, the decision and the gain, sample after sample.
    // Passes 1 and 3 are chains of dependent steps that leave the processor waiting, so pass 1 of each chunk runs in
    // the same loop as pass 3 of the chunk before, and the channels side by side: four independent recurrences
    // whose steps fill each other's waiting time. Every sample sees the operations of process() in its order.
    float peaks[numChannels][chunkSize], meanSquares[numChannels][chunkSize];
    float closing[2][numChannels][chunkSize];

    float peak[numChannels], meanSquare[numChannels];
    GainState state[numChannels];

    for (std::size_t ch = 0; ch < numChannels; ++ch)
    {
        peak[ch] = gates[ch]->peak;
        meanSquare[ch] = gates[ch]->meanSquare;
        state[ch] = gates[ch]->saveGainState();
    }

    const auto track = [&] (int start, int n)
    {
        for (std::size_t ch = 0; ch < numChannels; ++ch)
        {
            gates[ch]->trackKey (keys[ch][start + n], peak[ch], meanSquare[ch]);
            peaks[ch][n] = peak[ch];
            meanSquares[ch][n] = meanSquare[ch];
        }
    };

    const auto applyGain = [&] (int start, int n, float (&closingOfChunk)[numChannels][chunkSize])
    {
        for (std::size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto i = static_cast<std::size_t> (start + n);
            samples[ch][i] = state[ch].apply (keys[ch][i], samples[ch][i], closingOfChunk[ch][n]);
        }
    };

    int previousStart = 0, previousLength = 0, chunkIndex = 0;

    for (int start = 0; start < numSamples || previousLength > 0; start += chunkSize, ++chunkIndex)
    {
        const int length = std::max (0, std::min (chunkSize, numSamples - start));
        auto& previousClosing = closing[(chunkIndex + 1) % 2];
        const int both = std::min (length, previousLength);

        for (int n = 0; n < both; ++n)
        {
            track (start, n);
            applyGain (previousStart, n, previousClosing);
        }

        for (int n = both; n < length; ++n)
            track (start, n);

        for (int n = both; n < previousLength; ++n)
            applyGain (previousStart, n, previousClosing);

        if (length > 0)
        {
            for (std::size_t ch = 0; ch < numChannels; ++ch)
            {
                gates[ch]->closingCoefficients (peaks[ch], meanSquares[ch], closing[chunkIndex % 2][ch], length);
                state[ch].openingCoefficient = gates[ch]->lastCoefB;
            }
        }

        previousStart = start;
        previousLength = length;
    }

    const auto& lastClosing = closing[chunkIndex % 2];
    const int lastLength = numSamples - (numSamples - 1) / chunkSize * chunkSize;

    for (std::size_t ch = 0; ch < numChannels; ++ch)
    {
        auto& gate = *gates[ch];
        gate.peak = peak[ch];
        gate.meanSquare = meanSquare[ch];
        gate.restoreGainState (state[ch]);
        gate.coefA = lastClosing[ch][lastLength - 1];
        gate.coefB = gate.lastCoefB;
    }
}

void KeyedNoiseGate::closingCoefficients (const float* peaks, const float* meanSquares, float* closing,
                                          int numSamples) noexcept
{
    float crest[chunkSize], timesA[chunkSize];
    double exponents[chunkSize];

    for (int n = 0; n < numSamples; ++n)
        crest[n] = crestFactorSquared (peaks[n], meanSquares[n]);

    const float twiceBaseTimeA = 2.0f * baseTimeA;

    for (int n = 0; n < numSamples; ++n)
        timesA[n] = std::max (3.0f, twiceBaseTimeA / crest[n]);

    for (int n = 0; n < numSamples; ++n)
        exponents[n] = exponentForTime (timesA[n]);

    exactFloatExp (exponents, closing, numSamples);

    // What the sample-by-sample path would remember after the last of these samples.
    squaredCrestFactor = crest[numSamples - 1];
    lastTimeA = timesA[numSamples - 1];
    lastCoefA = closing[numSamples - 1];

    if (! std::equal_to<float>() (lastTimeB, 3.0f))
    {
        lastTimeB = 3.0f;
        lastCoefB = coefficientForTime (3.0f);
    }
}

KeyedNoiseGate::GainState KeyedNoiseGate::saveGainState() const noexcept
{
    return { coefB, threshold, holdSamples, closeCount, openCount, envelope, target, previousGain, gain };
}

void KeyedNoiseGate::restoreGainState (const GainState& state) noexcept
{
    closeCount = state.closeCount;
    openCount = state.openCount;
    envelope = state.envelope;
    target = state.target;
    previousGain = state.previousGain;
    gain = state.gain;
}

void KeyedNoiseGate::trackKey (float key, float& trackedPeak, float& trackedMeanSquare) const noexcept
{
    const float s = key * key;
    const float w = adaptCoef;
    trackedPeak = std::max (trackedPeak * w + s * (1.0f - w), s);
    trackedMeanSquare = static_cast<float> (static_cast<double> (w * trackedMeanSquare + (1.0f - w) * s) + 1e-13);
}

float KeyedNoiseGate::crestFactorSquared (float trackedPeak, float trackedMeanSquare) noexcept
{
    return static_cast<float> (static_cast<double> (trackedPeak / trackedMeanSquare) + 1e-13);
}

double KeyedNoiseGate::exponentForTime (float milliseconds) const noexcept
{
    return -1.0 / (static_cast<double> (milliseconds) * sampleRate * 0.001);
}

float KeyedNoiseGate::coefficientForTime (float milliseconds) const noexcept
{
    // The same exp(-1 / (time * rate * 0.001)) as prepare's, rounded to float.
    return exactFloatExp (exponentForTime (milliseconds));
}

float KeyedNoiseGate::applyGain (float key, float x) noexcept
{
    GainState state = saveGainState();
    const float result = state.apply (key, x, coefA);
    restoreGainState (state);
    return result;
}
