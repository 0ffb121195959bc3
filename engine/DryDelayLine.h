#pragma once

#include <cstddef>
#include <vector>

/**
    The dry signal's delay while the engine runs oversampled: a circular buffer read a whole number of samples back,
    so that the unprocessed signal arrives exactly as late as the latency the plug-in reports to the host (the
    oversampler's latency rounded to whole samples). No interpolation: a delayed dry sample is an input sample.

    Storage is reserved for the largest capacity the current host rate can ask for (10 ms at twice the rate), so
    switching oversampling on or off only changes the capacity in use and never allocates on the audio thread.
*/
class DryDelayLine
{
public:
    /** Reserves room for up to maximumCapacity samples (call off the audio thread). */
    void reserve (int maximumCapacity);

    /** Sets the capacity in use (10 ms of the design rate), zeroes it and rewinds the write position. */
    void prepare (int newCapacity);

    void write (float value) noexcept
    {
        const int i = writeIndex == capacity ? 0 : writeIndex;   // writeIndex never passes capacity
        samples[static_cast<size_t> (i)] = value;
        writeIndex = i + 1;
    }

    /** The value written `delay` writes ago, for 1 <= delay <= capacity: read before the current sample is
        written, that is the input `delay` samples back. */
    float read (int delay) const noexcept
    {
        return samples[static_cast<size_t> (wrap (writeIndex - delay))];
    }

private:
    int wrap (int index) const noexcept
    {
        while (index < 0)
            index += capacity;

        while (index >= capacity)
            index -= capacity;

        return index;
    }

    int capacity = 0;
    int writeIndex = 0;
    std::vector<float> samples;
};
