#pragma once

/** A single-precision one-pole filter in trapezoidal (topology-preserving) form.

    processLowpass returns the low-pass output; the matching high-pass is the input minus it.
    Redesigning the cut-off never touches the state, so a filter can be retuned while it runs.
*/
class TptOnePole
{
public:
    double sampleRate = 44100.0;
    float state = 0.0f;
    float g = 0.0f;
    float h = 1.0f;

    /** The clamped cut-off of the last setCutoff call, kept so that owners and tests can read it back. */
    float cutoff = 0.0f;

    /** Sets the rate the next setCutoff designs for; the coefficients and the state stay as they are. */
    void setSampleRate (double newSampleRate) noexcept;

    /** Designs the filter. The cut-off is rounded to single precision, raised to 1 Hz when below it and
        limited to maxFilterFrequency of the sample rate; only the tangent is evaluated in double.
    */
    void setCutoff (double frequency) noexcept;

    float processLowpass (float x) noexcept
    {
        const float v = (g * x + state) * h;
        state = 2.0f * v - state;
        return v;
    }

    float processHighpass (float x) noexcept
    {
        return x - processLowpass (x);
    }
};
