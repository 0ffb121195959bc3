#pragma once

#include <cstdint>

namespace ferrox::demoriff
{
/** A tiny deterministic noise generator (xorshift32), so the riff comes out bit-identical on
    every machine and compiler, unlike the standard library's distributions. */
class NoiseSource
{
public:
    explicit NoiseSource (std::uint32_t seed) : state (seed != 0 ? seed : 0x9e3779b9u) {}

    /** Uniform in [-1, 1). */
    double nextBipolar()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double> (state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state;
};
} // namespace ferrox::demoriff
