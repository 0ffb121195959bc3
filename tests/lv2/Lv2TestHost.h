#pragma once

// A small LV2 host on lilv for the tests of the BUILT bundle: the bundle's description as any LV2 host reads it,
// and running instances fed through the same ports a host uses. It links lilv only, never our code.

#include <lilv/lilv.h>
#include <lv2/urid/urid.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/** Maps URIs to URIDs for lilv and for the plug-in; the plug-in may map from its own threads. */
class UridMap
{
public:
    UridMap();

    LV2_URID map (const char* uri);
    const char* unmap (LV2_URID urid);

    LV2_URID_Map mapFeature;
    LV2_URID_Unmap unmapFeature;

private:
    std::mutex lock;
    std::map<std::string, LV2_URID> ids;
    std::vector<std::unique_ptr<std::string>> uris;
};

/** The built bundle alone, loaded into a lilv world once per test run. */
class Lv2Bundle
{
public:
    static Lv2Bundle& get();

    /** A URI node owned by the bundle object. */
    const LilvNode* node (const std::string& uri);

    /** The port with this symbol, or nullptr. */
    const LilvPort* port (const std::string& symbol);

    /** The preset with this label, or nullptr. */
    const LilvNode* preset (const std::string& label);

    /** Labels of every preset that applies to the plug-in, by preset URI. */
    std::map<std::string, std::string> presetLabels();

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    UridMap urids;

private:
    Lv2Bundle();
    ~Lv2Bundle();

    std::map<std::string, LilvNode*> nodes;
};

/** How a host passes the largest block it will run (the bufsz:maxBlockLength option): a four-byte atom:Int as the
    LV2 headers define it, an atom:Int eight bytes long (Audacity), an atom:Long, or not at all. */
enum class MaximumBlockLength { int32, int64TypedInt, int64TypedLong, none };

/** What a host does before it activates an instance. */
struct Lv2InstanceSetup
{
    MaximumBlockLength maximumBlockLength = MaximumBlockLength::int32;

    /** Control port values, by symbol, in place when the host activates the instance. */
    std::map<std::string, float> controlsBeforeActivation;
};

/** One running instance: stereo audio in and out, the atom ports, and every control port at its default. */
class Lv2Instance
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    /** Instantiates and activates; throws when the plug-in does not instantiate. */
    explicit Lv2Instance (const Lv2InstanceSetup& setup = {});
    ~Lv2Instance();

    void setControl (const std::string& symbol, float value);
    float getControl (const std::string& symbol) const;
    uint32_t getPortIndex (const std::string& symbol) const { return controlIndices.at (symbol); }

    /** The plug-in's own handle, which a UI with instance access is given. */
    LV2_Handle getHandle() const { return lilv_instance_get_handle (instance); }

    /** Applies a preset's port values through lilv, as a host's preset menu does, and returns how many it applied.
        Values of a type other than atom:Float are counted in rejectedValues instead: Ardour ignores them. */
    int restorePreset (const LilvNode* preset);

    /** The plug-in's own state, without port values: what a host that knew no parameter ports saved. */
    LilvState* saveStateWithoutPorts();

    /** Restores a state through the plug-in's state interface, leaving the ports as they are. */
    void restoreStateWithoutPorts (const LilvState* state);

    /** The plug-in's own document (its preset name and every value) from the state it saves now, or "". */
    std::string savedDocument();

    /** Runs a mono signal through both channels, block by block, and returns the left output. */
    std::vector<float> process (const std::vector<float>& input);

    int appliedValues = 0, rejectedValues = 0;

private:
    static void setPortValue (const char* symbol, void* instance, const void* value, uint32_t size, uint32_t type);
    void resetAtomPorts();

    LilvInstance* instance = nullptr;
    std::vector<float> controls;
    std::map<std::string, uint32_t> controlIndices;
    std::vector<std::vector<float>> inputs, outputs;
    std::vector<std::vector<uint64_t>> atomInputs, atomOutputs;
};

/** The port values a preset holds, by symbol, as lilv hands them to a host. Values of a type other than atom:Float
    are left out and counted in rejected: Ardour ignores them. */
std::map<std::string, float> readPresetPortValues (const LilvNode* preset, int& rejected);

/** An attribute of a saved document (savedDocument), or "" when it has none. */
std::string attributeOf (const std::string& document, const std::string& name);

/** A sine of the given frequency and peak, at the instances' sample rate. */
std::vector<float> makeSine (double frequency, float peak, double seconds);

/** Root mean square of the samples from `from` to the end. */
double rmsFrom (const std::vector<float>& samples, size_t from);
