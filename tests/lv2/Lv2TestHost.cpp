#include "Lv2TestHost.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>

#include <cmath>
#include <cstring>
#include <regex>
#include <stdexcept>

//==============================================================================
UridMap::UridMap()
{
    mapFeature.handle = this;
    mapFeature.map = [] (LV2_URID_Map_Handle handle, const char* uri) { return static_cast<UridMap*> (handle)->map (uri); };
    unmapFeature.handle = this;
    unmapFeature.unmap = [] (LV2_URID_Unmap_Handle handle, LV2_URID urid) { return static_cast<UridMap*> (handle)->unmap (urid); };
}

LV2_URID UridMap::map (const char* uri)
{
    const std::lock_guard<std::mutex> guard (lock);

    if (const auto found = ids.find (uri); found != ids.end())
        return found->second;

    uris.push_back (std::make_unique<std::string> (uri));
    return ids[uri] = static_cast<LV2_URID> (uris.size());
}

const char* UridMap::unmap (LV2_URID urid)
{
    const std::lock_guard<std::mutex> guard (lock);
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1]->c_str() : nullptr;
}

//==============================================================================
Lv2Bundle& Lv2Bundle::get()
{
    static Lv2Bundle bundle;
    return bundle;
}

Lv2Bundle::Lv2Bundle()
{
    // Only our bundle: an installed copy of the plug-in elsewhere must not stand in for the one just built.
    world = lilv_world_new();
    LilvNode* bundleUri = lilv_new_file_uri (world, nullptr, (std::string (FERROX_LV2_BUNDLE) + "/").c_str());
    lilv_world_load_bundle (world, bundleUri);
    lilv_node_free (bundleUri);

    plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), node (FERROX_LV2_URI));

    if (plugin == nullptr)
        throw std::runtime_error ("no plug-in " FERROX_LV2_URI " in " FERROX_LV2_BUNDLE);
}

Lv2Bundle::~Lv2Bundle()
{
    for (auto& entry : nodes)
        lilv_node_free (entry.second);

    lilv_world_free (world);
}

const LilvNode* Lv2Bundle::node (const std::string& uri)
{
    auto& slot = nodes[uri];

    if (slot == nullptr)
        slot = lilv_new_uri (world, uri.c_str());

    return slot;
}

const LilvPort* Lv2Bundle::port (const std::string& symbol)
{
    LilvNode* symbolNode = lilv_new_string (world, symbol.c_str());
    const LilvPort* found = lilv_plugin_get_port_by_symbol (plugin, symbolNode);
    lilv_node_free (symbolNode);
    return found;
}

std::map<std::string, std::string> Lv2Bundle::presetLabels()
{
    std::map<std::string, std::string> labels;
    LilvNodes* presets = lilv_plugin_get_related (plugin, node (LV2_PRESETS__Preset));

    LILV_FOREACH (nodes, i, presets)
    {
        const LilvNode* preset = lilv_nodes_get (presets, i);
        lilv_world_load_resource (world, preset);
        LilvNode* label = lilv_world_get (world, preset, node (LILV_NS_RDFS "label"), nullptr);
        labels[lilv_node_as_uri (preset)] = label != nullptr ? lilv_node_as_string (label) : "";
        lilv_node_free (label);
    }

    lilv_nodes_free (presets);
    return labels;
}

const LilvNode* Lv2Bundle::preset (const std::string& label)
{
    for (const auto& [uri, presetLabel] : presetLabels())
        if (presetLabel == label)
            return node (uri);

    return nullptr;
}

//==============================================================================
Lv2Instance::Lv2Instance (const Lv2InstanceSetup& setup)
{
    auto& bundle = Lv2Bundle::get();
    auto& urids = bundle.urids;

    static float rate = static_cast<float> (sampleRate);
    static int32_t minimumBlock = 1, maximumBlock = blockSize, sequenceSize = 65536;
    static int64_t wideMaximumBlock = blockSize;
    const auto atomInt = urids.map (LV2_ATOM__Int);

    std::vector<LV2_Options_Option> options {
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_PARAMETERS__sampleRate), sizeof (float), urids.map (LV2_ATOM__Float), &rate },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), atomInt, &minimumBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t), atomInt, &maximumBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__sequenceSize), sizeof (int32_t), atomInt, &sequenceSize },
    };

    const auto maximumKey = urids.map (LV2_BUF_SIZE__maxBlockLength);

    switch (setup.maximumBlockLength)
    {
        case MaximumBlockLength::int32:
            options.push_back ({ LV2_OPTIONS_INSTANCE, 0, maximumKey, sizeof (int32_t), atomInt, &maximumBlock });
            break;
        case MaximumBlockLength::int64TypedInt:
            options.push_back ({ LV2_OPTIONS_INSTANCE, 0, maximumKey, sizeof (int64_t), atomInt, &wideMaximumBlock });
            break;
        case MaximumBlockLength::int64TypedLong:
            options.push_back ({ LV2_OPTIONS_INSTANCE, 0, maximumKey, sizeof (int64_t), urids.map (LV2_ATOM__Long), &wideMaximumBlock });
            break;
        case MaximumBlockLength::none:
            break;
    }

    options.push_back ({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });

    const LV2_Feature mapFeature { LV2_URID__map, &urids.mapFeature };
    const LV2_Feature unmapFeature { LV2_URID__unmap, &urids.unmapFeature };
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, options.data() };
    const LV2_Feature boundedBlocks { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[] = { &mapFeature, &unmapFeature, &optionsFeature, &boundedBlocks, nullptr };

    instance = lilv_plugin_instantiate (bundle.plugin, sampleRate, features);

    if (instance == nullptr)
        throw std::runtime_error ("the plug-in did not instantiate");

    const auto numPorts = lilv_plugin_get_num_ports (bundle.plugin);
    std::vector<float> minima (numPorts), maxima (numPorts), defaults (numPorts);
    lilv_plugin_get_port_ranges_float (bundle.plugin, minima.data(), maxima.data(), defaults.data());
    controls.assign (numPorts, 0.0f);

    // Sized up front: the ports keep pointers into these.
    inputs.reserve (numPorts);
    outputs.reserve (numPorts);
    atomInputs.reserve (numPorts);
    atomOutputs.reserve (numPorts);

    for (uint32_t index = 0; index < numPorts; ++index)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (bundle.plugin, index);
        const bool isInput = lilv_port_is_a (bundle.plugin, port, bundle.node (LV2_CORE__InputPort));

        if (lilv_port_is_a (bundle.plugin, port, bundle.node (LV2_CORE__ControlPort)))
        {
            controls[index] = std::isnan (defaults[index]) ? 0.0f : defaults[index];
            controlIndices[lilv_node_as_string (lilv_port_get_symbol (bundle.plugin, port))] = index;
            lilv_instance_connect_port (instance, index, &controls[index]);
        }
        else if (lilv_port_is_a (bundle.plugin, port, bundle.node (LV2_CORE__AudioPort)))
        {
            auto& buffers = isInput ? inputs : outputs;
            buffers.emplace_back (blockSize, 0.0f);
            lilv_instance_connect_port (instance, index, buffers.back().data());
        }
        else if (lilv_port_is_a (bundle.plugin, port, bundle.node (LV2_ATOM__AtomPort)))
        {
            auto& buffers = isInput ? atomInputs : atomOutputs;
            buffers.emplace_back (8192, 0);
            lilv_instance_connect_port (instance, index, buffers.back().data());
        }
        else
        {
            lilv_instance_connect_port (instance, index, nullptr);
        }
    }

    for (const auto& [symbol, value] : setup.controlsBeforeActivation)
        setControl (symbol, value);

    resetAtomPorts();
    lilv_instance_activate (instance);
}

Lv2Instance::~Lv2Instance()
{
    lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
}

void Lv2Instance::resetAtomPorts()
{
    auto& urids = Lv2Bundle::get().urids;

    // An empty input sequence; an output buffer whose size is the space the plug-in may fill.
    for (auto& buffer : atomInputs)
    {
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (buffer.data());
        sequence->atom.type = urids.map (LV2_ATOM__Sequence);
        sequence->atom.size = sizeof (LV2_Atom_Sequence_Body);
        sequence->body.unit = 0;
        sequence->body.pad = 0;
    }

    for (auto& buffer : atomOutputs)
    {
        auto* atom = reinterpret_cast<LV2_Atom*> (buffer.data());
        atom->type = urids.map (LV2_ATOM__Chunk);
        atom->size = static_cast<uint32_t> (buffer.size() * sizeof (uint64_t) - sizeof (LV2_Atom));
    }
}

void Lv2Instance::setControl (const std::string& symbol, float value)
{
    controls.at (controlIndices.at (symbol)) = value;
}

float Lv2Instance::getControl (const std::string& symbol) const
{
    return controls.at (controlIndices.at (symbol));
}

void Lv2Instance::setPortValue (const char* symbol, void* userData, const void* value, uint32_t size, uint32_t type)
{
    auto& self = *static_cast<Lv2Instance*> (userData);

    if (type != Lv2Bundle::get().urids.map (LV2_ATOM__Float) || size != sizeof (float))
    {
        ++self.rejectedValues;
        return;
    }

    float plain = 0.0f;
    std::memcpy (&plain, value, sizeof (float));
    self.setControl (symbol, plain);
    ++self.appliedValues;
}

int Lv2Instance::restorePreset (const LilvNode* preset)
{
    auto& bundle = Lv2Bundle::get();
    lilv_world_load_resource (bundle.world, preset);
    LilvState* state = lilv_state_new_from_world (bundle.world, &bundle.urids.mapFeature, preset);

    if (state == nullptr)
        return 0;

    appliedValues = rejectedValues = 0;
    lilv_state_restore (state, instance, setPortValue, this, 0, nullptr);
    lilv_state_free (state);
    return appliedValues;
}

LilvState* Lv2Instance::saveStateWithoutPorts()
{
    auto& bundle = Lv2Bundle::get();
    return lilv_state_new_from_instance (bundle.plugin, instance, &bundle.urids.mapFeature,
                                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
}

void Lv2Instance::restoreStateWithoutPorts (const LilvState* state)
{
    lilv_state_restore (state, instance, nullptr, nullptr, 0, nullptr);
}

std::string Lv2Instance::savedDocument()
{
    auto& bundle = Lv2Bundle::get();
    LilvState* state = saveStateWithoutPorts();

    if (state == nullptr)
        return {};

    char* turtle = lilv_state_to_string (bundle.world, &bundle.urids.mapFeature, &bundle.urids.unmapFeature, state,
                                         "urn:ferrox-test:state", nullptr);
    lilv_state_free (state);
    const std::string text (turtle != nullptr ? turtle : "");
    lilv_free (turtle);

    // The plug-in stores its document as one string property: JUCE's own base64 ("<size>.<digits>"), each digit six
    // bits from ".A-Za-z0-9+", the bits of the data from the lowest up.
    const std::regex property (R"(StateString>\s+"(\d+)\.([^"]*)\")");
    std::smatch match;

    if (! std::regex_search (text, match, property))
        return {};

    static const std::string digits = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    std::vector<unsigned char> bytes (std::stoul (match[1].str()), 0);
    const auto encoded = match[2].str();

    for (size_t i = 0; i < encoded.size(); ++i)
    {
        const auto value = digits.find (encoded[i]);

        for (size_t bit = 0; bit < 6 && value != std::string::npos; ++bit)
        {
            const auto position = i * 6 + bit;

            if ((value >> bit) & 1u && position / 8 < bytes.size())
                bytes[position / 8] |= static_cast<unsigned char> (1u << (position % 8));
        }
    }

    // The binary holds a small header, then the document's text.
    const std::string decoded (bytes.begin(), bytes.end());
    const auto start = decoded.find ("<");
    return start == std::string::npos ? std::string() : decoded.substr (start, decoded.find ('\0', start) - start);
}

std::vector<float> Lv2Instance::process (const std::vector<float>& input)
{
    std::vector<float> result;
    result.reserve (input.size());

    for (size_t start = 0; start + blockSize <= input.size(); start += blockSize)
    {
        for (auto& channel : inputs)
            std::copy (input.begin() + static_cast<long> (start), input.begin() + static_cast<long> (start + blockSize), channel.begin());

        resetAtomPorts();
        lilv_instance_run (instance, blockSize);
        result.insert (result.end(), outputs.front().begin(), outputs.front().end());
    }

    return result;
}

//==============================================================================
std::map<std::string, float> readPresetPortValues (const LilvNode* preset, int& rejected)
{
    struct Collector
    {
        std::map<std::string, float> values;
        int rejected = 0;
    } collector;

    auto& bundle = Lv2Bundle::get();
    lilv_world_load_resource (bundle.world, preset);

    if (LilvState* state = lilv_state_new_from_world (bundle.world, &bundle.urids.mapFeature, preset))
    {
        lilv_state_emit_port_values (state, [] (const char* symbol, void* userData, const void* value, uint32_t size, uint32_t type)
        {
            auto& c = *static_cast<Collector*> (userData);

            if (type == Lv2Bundle::get().urids.map (LV2_ATOM__Float) && size == sizeof (float))
                std::memcpy (&c.values[symbol], value, sizeof (float));
            else
                ++c.rejected;
        }, &collector);

        lilv_state_free (state);
    }

    rejected = collector.rejected;
    return collector.values;
}

std::string attributeOf (const std::string& document, const std::string& name)
{
    std::smatch match;
    const std::regex attribute ("\\b" + name + "=\"([^\"]*)\"");
    return std::regex_search (document, match, attribute) ? match[1].str() : std::string();
}

std::vector<float> makeSine (double frequency, float peak, double seconds)
{
    std::vector<float> samples (static_cast<size_t> (seconds * Lv2Instance::sampleRate));

    for (size_t n = 0; n < samples.size(); ++n)
        samples[n] = peak * static_cast<float> (std::sin (2.0 * M_PI * frequency * static_cast<double> (n) / Lv2Instance::sampleRate));

    return samples;
}

double rmsFrom (const std::vector<float>& samples, size_t from)
{
    double sum = 0.0;

    for (size_t n = from; n < samples.size(); ++n)
        sum += static_cast<double> (samples[n]) * samples[n];

    return std::sqrt (sum / static_cast<double> (samples.size() - from));
}
