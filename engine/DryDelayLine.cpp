#include "engine/DryDelayLine.h"

#include <algorithm>

void DryDelayLine::reserve (int maximumCapacity)
{
    if (static_cast<int> (samples.size()) < maximumCapacity)
        samples.resize (static_cast<size_t> (maximumCapacity));
}

void DryDelayLine::prepare (int newCapacity)
{
    reserve (newCapacity);
    capacity = newCapacity;
    std::fill (samples.begin(), samples.begin() + capacity, 0.0f);
    writeIndex = 0;
}
