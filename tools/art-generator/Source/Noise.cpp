/*
 * Deterministic noise built on an integer hash. hash mixes a lattice point and seed into 32 bits,
 * and hashUnit maps that to [0, 1). value interpolates the four hashed corners of a cell with a
 * quintic fade. fractal sums octaves of value, and cellular finds the nearest jittered feature
 * points among the 3 × 3 surrounding cells. Nothing is shared between calls.
 */
#include "Noise.h"

#include <cmath>

namespace ferroxart::noise
{
std::uint32_t hash (int x, int y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= (std::uint32_t) x * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= (std::uint32_t) y * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float hashUnit (int x, int y, std::uint32_t seed)
{
    // The top 24 bits fit a float exactly, so the largest result is (2^24 − 1) / 2^24, just below
    // 1.
    return (float) (hash (x, y, seed) >> 8) / 16777216.0f;
}

float value (float x, float y, std::uint32_t seed)
{
    const float fx = std::floor (x);
    const float fy = std::floor (y);
    // Flooring before the cast keeps negative inputs in the lower cell: x = −0.3 gives ix = −1 and
    // tx = 0.7.
    const int ix = (int) fx;
    const int iy = (int) fy;
    const float tx = x - fx;
    const float ty = y - fy;

    // Quintic fade keeps the slope continuous across cells, so shading has no grid lines.
    auto fade = [] (float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); };
    const float u = fade (tx);
    const float v = fade (ty);

    const float a = hashUnit (ix,     iy,     seed);
    const float b = hashUnit (ix + 1, iy,     seed);
    const float c = hashUnit (ix,     iy + 1, seed);
    const float d = hashUnit (ix + 1, iy + 1, seed);

    const float top = a + (b - a) * u;
    const float bottom = c + (d - c) * u;
    return top + (bottom - top) * v;
}

float fractal (float x, float y, int octaves, std::uint32_t seed)
{
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;

    for (int i = 0; i < octaves; ++i)
    {
        // Each octave uses its own seed (offset by 101 × i) and shifted coordinates, so octaves do
        // not share lattice points. Dividing by the summed amplitude keeps the range, for example
        // total = 1.75 for three octaves.
        sum += value (x, y, seed + (std::uint32_t) i * 101u) * amplitude;
        total += amplitude;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f - 9.7f;
        amplitude *= 0.5f;
    }

    return sum / total;
}

CellDistances cellular (float x, float y, std::uint32_t seed)
{
    const int cx = (int) std::floor (x);
    const int cy = (int) std::floor (y);
    CellDistances result;
    result.nearest = 1.0e9f;
    result.secondNearest = 1.0e9f;

    for (int j = -1; j <= 1; ++j)
    {
        for (int i = -1; i <= 1; ++i)
        {
            const int px = cx + i;
            const int py = cy + j;
            const float fx = (float) px + hashUnit (px, py, seed);
            // Separate seeds give independent x and y jitter, and a third seed gives the id. Each
            // point stays inside its own unit cell.
            const float fy = (float) py + hashUnit (px, py, seed + 7u);
            const float d = std::hypot (x - fx, y - fy);

            if (d < result.nearest)
            {
                // A new nearest point moves the old nearest down to second place, so both
                // distances stay ordered.
                result.secondNearest = result.nearest;
                result.nearest = d;
                result.nearestId = hashUnit (px, py, seed + 13u);
            }
            else if (d < result.secondNearest)
            {
                result.secondNearest = d;
            }
        }
    }

    return result;
}
}
