#pragma once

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

    /** The linear threshold on the key's envelope. */
    void setThreshold (float linear) noexcept { threshold = linear; }

    /** Returns x times the gate's gain for this sample. */
    float process (float key, float x) noexcept;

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
