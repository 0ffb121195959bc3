#pragma once

#include "ImpulseResponseDesign.h"

namespace ferrox::irtool
{
/** Impulse response A: a nearly flat voicing (circuit type 1) with a soft top-end roll-off. */
ResponseDesign makeDesignA();

/** Impulse response B: a strongly voiced, cabinet-like response (circuit type 3). */
ResponseDesign makeDesignB();
} // namespace ferrox::irtool
