#pragma once

/**
    A processor whose latency follows its parameter values, for plug-in formats whose hosts read the latency before
    the first block has applied them (LV2's latency port, read by hosts that compensate a render).
*/
class KT_LatencySource
{
public:
    virtual ~KT_LatencySource() = default;

    /** The latency, in samples, that the current parameter values bring once a block applies them. Reads only;
        safe from any thread. */
    virtual int getLatencyForCurrentValues() const = 0;
};
