#pragma once

#include "SampleLanes.h"

/**
    tanh of a whole array of floats, four at a time, with exactly the bits of glibc's tanhf.

    The circuit's output is checked bit for bit against stored outputs made with glibc's tanhf, so a faster tanh
    may not be a different approximation: this is glibc's own single-precision algorithm (the fdlibm tanhf and the
    expm1f inside it, as in glibc 2.36) on four SSE2 lanes, with every operation in glibc's order and every branch
    turned into a per-lane selection. Inside the pedal's feedback loop that longer path loses to two scalar calls;
    it pays where many independent values wait, as in the tanh pass of Chain::processBlock.

    It gives tanhf's bits for every one of the 2^32 inputs, NaNs included (a NaN comes back quietened, with its
    sign and payload), with denormals flushed or not: both were checked exhaustively on the whole float range.
    The branch conditions read the inputs' bit patterns as tanhf does, so flushing denormals changes the
    results only where it changes tanhf's.
*/
void tanhOfArray (const float* input, float* output, int numValues) noexcept;

/** The same for pairs: the two lanes of every pair, four values to a vector. */
void tanhOfArray (const FloatPair* input, FloatPair* output, int numPairs) noexcept;
