#include "engine/PartitionLayout.h"

#include <algorithm>

int PartitionLayout::getCoveredLength() const noexcept
{
    if (segments.empty())
        return headLength;

    const auto& last = segments.back();
    return last.offset + last.numPartitions * last.blockSize;
}

int PartitionLayout::getLongestBlockSize() const noexcept
{
    int longest = headLength;

    for (const auto& segment : segments)
        longest = std::max (longest, segment.blockSize);

    return longest;
}

PartitionLayout PartitionLayout::forLength (int responseLength, int headLength, int growthFactor, int longestBlockSize)
{
    PartitionLayout layout;
    layout.headLength = headLength;

    int offset = headLength;
    int blockSize = headLength;

    while (offset < responseLength)
    {
        const int nextBlockSize = blockSize * growthFactor;
        Segment segment { blockSize, offset, 0 };

        // Stay at this size up to where the next size may start, or to the end when that comes first or when
        // the next size would be too long.
        const int end = (nextBlockSize > longestBlockSize || responseLength <= nextBlockSize) ? responseLength
                                                                                              : nextBlockSize;
        segment.numPartitions = (end - offset + blockSize - 1) / blockSize;
        layout.segments.push_back (segment);

        offset += segment.numPartitions * blockSize;
        blockSize = nextBlockSize;
    }

    return layout;
}
