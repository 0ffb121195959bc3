#pragma once

#include <cstdint>

namespace ferroxart
{
/** Deterministic procedural noise, so that every run of the generator draws the same pictures.

    All functions are pure: the same coordinates and seed always give the same value.
*/
namespace noise
{
    /** A well-mixed 32-bit hash of a lattice point. */
    std::uint32_t hash (int x, int y, std::uint32_t seed);

    /** The hash of a lattice point as a float in [0, 1). */
    float hashUnit (int x, int y, std::uint32_t seed);

    /** Smoothly interpolated lattice noise in [0, 1); features are about one unit wide. */
    float value (float x, float y, std::uint32_t seed);

    /** Sum of octaves of value noise, each twice as fine and half as strong, normalised to [0, 1). */
    float fractal (float x, float y, int octaves, std::uint32_t seed);

    /** Distances to the nearest and second-nearest of randomly jittered points, one per unit cell. */
    struct CellDistances
    {
        float nearest = 0.0f;
        float secondNearest = 0.0f;
        float nearestId = 0.0f;   ///< a random value in [0, 1) belonging to the nearest point
    };

    CellDistances cellular (float x, float y, std::uint32_t seed);
}
}
