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

void KeyedNoiseGate::processBlocks (KeyedNoiseGate* const* gates, const float* const* keys, float* const* samples,
                                    int numChannels, int numSamples) noexcept
{
    if (numChannels == 2 && gates[0]->canSplitPasses() && gates[1]->canSplitPasses())
    {
        for (int start = 0; start < numSamples; start += chunkSize)
            processChunk<2> ({ gates[0], gates[1] }, { keys[0] + start, keys[1] + start },
                             { samples[0] + start, samples[1] + start }, std::min (chunkSize, numSamples - start));
        return;
    }

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& gate = *gates[ch];

        if (gate.canSplitPasses())
        {
            for (int start = 0; start < numSamples; start += chunkSize)
                processChunk<1> ({ &gate }, { keys[ch] + start }, { samples[ch] + start },
                                 std::min (chunkSize, numSamples - start));
        }
        else
        {
            for (int n = 0; n < numSamples; ++n)
                samples[ch][n] = gate.process (keys[ch][n], samples[ch][n]);
        }
    }
}

template <std::size_t numChannels>
void KeyedNoiseGate::processChunk (std::array<KeyedNoiseGate*, numChannels> gates,
                                   std::array<const float*, numChannels> keys,
                                   std::array<float*, numChannels> samples, int numSamples) noexcept
{
    float peaks[numChannels][chunkSize], meanSquares[numChannels][chunkSize], closing[numChannels][chunkSize];

    // 1. The crest-factor trackers are short recurrences: run them alone, the channels side by side so that one
    //    channel's steps fill the other's waiting time. The states live in locals for the whole stretch.
    {
        float peak[numChannels], meanSquare[numChannels];

        for (std::size_t ch = 0; ch < numChannels; ++ch)
        {
            peak[ch] = gates[ch]->peak;
            meanSquare[ch] = gates[ch]->meanSquare;
        }

        for (int n = 0; n < numSamples; ++n)
        {
            for (std::size_t ch = 0; ch < numChannels; ++ch)
            {
                gates[ch]->trackKey (keys[ch][n], peak[ch], meanSquare[ch]);
                peaks[ch][n] = peak[ch];
                meanSquares[ch][n] = meanSquare[ch];
            }
        }

        for (std::size_t ch = 0; ch < numChannels; ++ch)
        {
            gates[ch]->peak = peak[ch];
            gates[ch]->meanSquare = meanSquare[ch];
        }
    }

    // 2. Each sample's closing coefficient depends only on its own statistics: no dependency from one sample to
    //    the next, so the compiler runs these loops several samples at a time.
    for (std::size_t ch = 0; ch < numChannels; ++ch)
        gates[ch]->closingCoefficients (peaks[ch], meanSquares[ch], closing[ch], numSamples);

    // 3. The envelope, the decision and the gain, sample by sample, the channels side by side again.
    {
        GainState state[numChannels];

        for (std::size_t ch = 0; ch < numChannels; ++ch)
        {
            state[ch] = gates[ch]->saveGainState();
            state[ch].openingCoefficient = gates[ch]->lastCoefB;
        }

        for (int n = 0; n < numSamples; ++n)
            for (std::size_t ch = 0; ch < numChannels; ++ch)
                samples[ch][n] = state[ch].apply (keys[ch][n], samples[ch][n], closing[ch][n]);

        for (std::size_t ch = 0; ch < numChannels; ++ch)
        {
            auto& gate = *gates[ch];
            gate.restoreGainState (state[ch]);
            gate.coefA = closing[ch][numSamples - 1];
            gate.coefB = gate.lastCoefB;
        }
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

float KeyedNoiseGate::GainState::apply (float key, float x, float closingCoefficient) noexcept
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
