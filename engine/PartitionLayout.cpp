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
        // The next size may start where this segment has covered up to it; the longest size runs to the end.
        const int nextBlockSize = std::min (blockSize * growthFactor, longestBlockSize);
        Segment segment { blockSize, offset, 0 };
        const int end = (nextBlockSize <= blockSize || responseLength <= nextBlockSize) ? responseLength : nextBlockSize;
        segment.numPartitions = (end - offset + blockSize - 1) / blockSize;
        layout.segments.push_back (segment);

        offset += segment.numPartitions * blockSize;
        blockSize = nextBlockSize;
    }

    return layout;
}
