#pragma once

#include <cstddef>
#include <vector>

/**
    The dry signal's delay while the engine runs oversampled: a circular buffer read at a fractional delay with
    linear interpolation, so that the unprocessed signal lines up with the oversampler's latency.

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

    int getCapacity() const noexcept { return capacity; }

    void write (float value) noexcept
    {
        const int i = writeIndex % capacity;
        samples[static_cast<size_t> (i)] = value;
        writeIndex = i + 1;
    }

    /** Reads the value written delay + 1 samples ago (the read happens before the current write). */
    float read (float delay) const noexcept
    {
        const auto size = static_cast<float> (capacity);
        float pos = static_cast<float> (writeIndex) - delay;

        if (pos >= size)
            pos -= size;

        if (pos < 0.0f)
            pos += size;

        const int i = static_cast<int> (pos);
        const float f = pos - static_cast<float> (i);
        const float older = samples[static_cast<size_t> (wrap (i - 1))];
        const float newer = samples[static_cast<size_t> (wrap (i))];
        return (1.0f - f) * older + f * newer;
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
