#pragma once

/** What the engine tells the object that drives it.

    The engine knows nothing of parameters, hosts or editors; whatever of its own decisions the outside world must
    hear about comes through here. Every call is made on the thread that runs the engine, from inside
    updateEngine or while a block is processed, so an implementation must not block.
*/
class EngineFeedback
{
public:
    virtual ~EngineFeedback() = default;

    /** A circuit type was applied; its display name is a constant string that lives as long as the program. */
    virtual void circuitTypeApplied (int type, const char* name) = 0;

    /** The processed signal now lags the input by this many whole samples (what the host compensates). */
    virtual void latencyChanged (int samples) = 0;

    /** The tone controls should stand at these normalised values: at their maximum while a circuit without tone
        controls is active, and back at their earlier values when that circuit is left. */
    virtual void moveToneControls (float toneLow, float toneHigh) = 0;
};
