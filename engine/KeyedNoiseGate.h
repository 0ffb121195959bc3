#pragma once

#include <array>
#include <cstddef>

/** A noise gate whose opening is decided by a separate key signal.

    The key's envelope is compared with a linear threshold; the gain then glides towards open or
    closed after a 3 ms hold. Attack and release adapt on every sample to the key's crest factor:
    a steady tone closes slowly, a spiky signal quickly, and the gate always opens in about 3 ms.
*/
class KeyedNoiseGate
{
public:
    /** Sets the rate-dependent times and the adaptive mode. The envelope, the gain and the counters
        carry on, so a running gate does not jump.
    */
    void prepare (double hostRate) noexcept;

    /** Puts the gate where a long silence leaves it: closed, past its hold, its envelope at zero and its crest-factor
        trackers where a silent key brings them. A prepared gate otherwise starts with a mean square of 1, which
        makes it open the first note of a fresh instance slowly or not at all; from here the first note opens it as
        any note after a pause does. The threshold and the rate's times stay. Does not allocate. */
    void settleOnSilence() noexcept;

    /** The linear threshold on the key's envelope. */
    void setThreshold (float linear) noexcept { threshold = linear; }

    /** Returns x times the gate's gain for this sample. */
    float process (float key, float x) noexcept;

    /** Gates a block in place: samples[n] becomes exactly what process (keys[n], samples[n]) would return, one
        sample after the other. The crest-factor statistics are tracked first, the adaptive closing
        coefficients of a stretch of samples are then worked out several at a time, and the envelope and the
        gain run last, so the expensive part of each sample no longer waits for the previous one.
    */
    void processBlock (const float* keys, float* samples, int numSamples) noexcept;

    /** processBlock for several channels, each with its own gate and key, advanced side by side so that the
        channels' sample-by-sample work overlaps. */
    static void processBlocks (KeyedNoiseGate* const* gates, const float* const* keys, float* const* samples,
                               int numChannels, int numSamples) noexcept;

    float getThreshold() const noexcept { return threshold; }
    float getGain() const noexcept { return gain; }
    float getEnvelope() const noexcept { return envelope; }
    float getHoldSamples() const noexcept { return holdSamples; }

    /** The squared crest factor the adaptive times were last worked out from. */
    float getSquaredCrestFactor() const noexcept { return squaredCrestFactor; }

    /** The coefficient used while the gain falls (and for the envelope's rise), and the one used while it rises. */
    float getClosingCoefficient() const noexcept { return coefA; }
    float getOpeningCoefficient() const noexcept { return coefB; }

private:
    static constexpr int chunkSize = 64;

    /** The gain side of the gate for one sample: what changes from sample to sample once the coefficients are
        known. Kept apart so that a block can run it on local copies of the gate's state. */
    struct GainState
    {
        float openingCoefficient, threshold, holdSamples;
        int closeCount, openCount;
        float envelope, target, previousGain, gain;

        inline float apply (float key, float x, float closingCoefficient) noexcept;
    };

    bool canSplitPasses() const noexcept;

    template <std::size_t numChannels>
    static void processInPasses (std::array<KeyedNoiseGate*, numChannels> gates, std::array<const float*, numChannels> keys,
                                 std::array<float*, numChannels> samples, int numSamples) noexcept;

    void closingCoefficients (const float* peaks, const float* meanSquares, float* closing, int numSamples) noexcept;
    GainState saveGainState() const noexcept;
    void restoreGainState (const GainState& state) noexcept;

    /** Follows the key's peak and mean square (both on its square) with the adaptive smoothing coefficient. */
    void trackKey (float key, float& trackedPeak, float& trackedMeanSquare) const noexcept;
    static float crestFactorSquared (float trackedPeak, float trackedMeanSquare) noexcept;
    double exponentForTime (float milliseconds) const noexcept;
    float coefficientForTime (float milliseconds) const noexcept;

    /** The envelope, the open/closed decision, the hold and the gain glide for one sample, with coefA and coefB. */
    float applyGain (float key, float x) noexcept;

    double sampleRate = 44100.0;
    float coefA = 0.0f;
    float coefB = 0.0f;
    float threshold = 0.0f;
    float holdSamples = 0.0f;
    int closeCount = 0;
    int openCount = 0;
    float envelope = 0.0f;
    float target = 0.0f;
    float previousGain = 0.0f;
    float gain = 0.0f;
    bool adaptive = false;
    float adaptCoef = 0.0f;
    float peak = 0.0f;
    float meanSquare = 1.0f;
    float baseTimeA = 1.0f;
    float baseTimeB = 1.0f;
    float squaredCrestFactor = 0.0f;

    // The adaptive times last turned into coefficients (negative: none yet), with their coefficients.
    float lastTimeA = -1.0f, lastCoefA = 0.0f;
    float lastTimeB = -1.0f, lastCoefB = 0.0f;
};
