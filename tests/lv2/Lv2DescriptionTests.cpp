// The built LV2 bundle's description as LV2 hosts read it through lilv: the plug-in's class, author and licence,
// the parameters as control ports with their real ranges, units, switches and circuit names, and the factory bank
// as presets holding the values of the preset files.

#include "Lv2TestHost.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/patch/patch.h>
#include <lv2/units/units.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace
{
    /** What a host must see for one parameter. */
    struct ExpectedPort
    {
        const char* symbol;
        const char* name;
        float minimum, maximum, defaultValue;
        const char* unit;   // nullptr: no unit
        bool toggled, integer, enumeration;
    };

    const ExpectedPort expectedPorts[] = {
        { "POWER",   "Power",             0.0f,   1.0f,   1.0f,   nullptr,         true,  true,  false },
        { "LEVEL",   "Level",             0.0f,   100.0f, 50.0f,  LV2_UNITS__pc,   false, false, false },
        { "TONELO",  "Tone Low",          0.0f,   100.0f, 50.0f,  LV2_UNITS__pc,   false, false, false },
        { "TONEHI",  "Tone Hi",           0.0f,   100.0f, 50.0f,  LV2_UNITS__pc,   false, false, false },
        { "DIST",    "Dist",              0.0f,   100.0f, 50.0f,  LV2_UNITS__pc,   false, false, false },
        { "IGAIN",   "Input Gain",        -24.0f, 24.0f,  0.0f,   LV2_UNITS__db,   false, false, false },
        { "OGAIN",   "Output Gain",       -24.0f, 24.0f,  0.0f,   LV2_UNITS__db,   false, false, false },
        { "MIX",     "Mix",               0.0f,   100.0f, 100.0f, LV2_UNITS__pc,   false, false, false },
        { "HQ",      "HQ",                0.0f,   1.0f,   0.0f,   nullptr,         true,  true,  false },
        { "GATE",    "Noise Gate",        0.0f,   100.0f, 0.0f,   LV2_UNITS__pc,   false, false, false },
        { "MODS",    "Circuit Type",      0.0f,   8.0f,   0.0f,   nullptr,         false, true,  true  },
        { "DBYPASS", "Bypass Distortion", 0.0f,   1.0f,   0.0f,   nullptr,         true,  true,  false },
    };

    const char* const circuitNames[] = { "Default", "MIJ Japan", "808 Mod", "SWEDE", "Tarvy", "Zed", "SMM-1", "FX56", "Filth" };

    float asFloat (const LilvNode* node)
    {
        return node != nullptr ? lilv_node_as_float (node) : NAN;
    }

    /** A preset file's attributes, by name. */
    std::map<std::string, std::string> readAttributes (const std::filesystem::path& file)
    {
        std::ifstream stream (file);
        std::stringstream text;
        text << stream.rdbuf();
        const auto content = text.str();

        std::map<std::string, std::string> attributes;
        const std::regex attribute (R"(([A-Za-z]+)="([^"]*)\")");

        for (std::sregex_iterator i (content.begin(), content.end(), attribute), end; i != end; ++i)
            attributes[(*i)[1]] = (*i)[2];

        return attributes;
    }
}

TEST (Lv2Description, FiledAsADistortionPluginWithAMailtoAuthorAndItsLicence)
{
    auto& bundle = Lv2Bundle::get();
    const auto* uri = lilv_plugin_get_uri (bundle.plugin);

    EXPECT_TRUE (lilv_world_ask (bundle.world, uri, bundle.node (LILV_NS_RDF "type"), bundle.node (LV2_CORE__DistortionPlugin)));
    EXPECT_TRUE (lilv_world_ask (bundle.world, uri, bundle.node (LILV_NS_RDF "type"), bundle.node (LV2_CORE__Plugin)));

    LilvNode* email = lilv_plugin_get_author_email (bundle.plugin);
    ASSERT_NE (email, nullptr);
    EXPECT_STREQ (lilv_node_as_uri (email), "mailto:" FERROX_VENDOR_EMAIL);
    lilv_node_free (email);

    LilvNode* licence = lilv_world_get (bundle.world, uri, bundle.node ("http://usefulinc.com/ns/doap#license"), nullptr);
    ASSERT_NE (licence, nullptr);
    EXPECT_STREQ (lilv_node_as_uri (licence), FERROX_LICENSE_URI);
    lilv_node_free (licence);
}

TEST (Lv2Description, EveryParameterIsAControlPortWithItsRealRangeDefaultAndUnit)
{
    auto& bundle = Lv2Bundle::get();

    for (const auto& expected : expectedPorts)
    {
        SCOPED_TRACE (expected.symbol);
        const LilvPort* port = bundle.port (expected.symbol);
        ASSERT_NE (port, nullptr);

        EXPECT_TRUE (lilv_port_is_a (bundle.plugin, port, bundle.node (LV2_CORE__ControlPort)));
        EXPECT_TRUE (lilv_port_is_a (bundle.plugin, port, bundle.node (LV2_CORE__InputPort)));

        LilvNode* name = lilv_port_get_name (bundle.plugin, port);
        EXPECT_STREQ (lilv_node_as_string (name), expected.name);
        lilv_node_free (name);

        LilvNode *defaultValue = nullptr, *minimum = nullptr, *maximum = nullptr;
        lilv_port_get_range (bundle.plugin, port, &defaultValue, &minimum, &maximum);
        EXPECT_FLOAT_EQ (asFloat (minimum), expected.minimum);
        EXPECT_FLOAT_EQ (asFloat (maximum), expected.maximum);
        EXPECT_FLOAT_EQ (asFloat (defaultValue), expected.defaultValue);
        lilv_node_free (defaultValue);
        lilv_node_free (minimum);
        lilv_node_free (maximum);

        LilvNodes* units = lilv_port_get_value (bundle.plugin, port, bundle.node (LV2_UNITS__unit));
        EXPECT_EQ (lilv_nodes_size (units), expected.unit != nullptr ? 1u : 0u);

        if (expected.unit != nullptr)
            EXPECT_TRUE (lilv_nodes_contains (units, bundle.node (expected.unit)));

        lilv_nodes_free (units);

        EXPECT_EQ (lilv_port_has_property (bundle.plugin, port, bundle.node (LV2_CORE__toggled)), expected.toggled);
        EXPECT_EQ (lilv_port_has_property (bundle.plugin, port, bundle.node (LV2_CORE__integer)), expected.integer);
        EXPECT_EQ (lilv_port_has_property (bundle.plugin, port, bundle.node (LV2_CORE__enumeration)), expected.enumeration);
    }

    // The parameters are published once, as ports: left as patch properties too, hosts would show them twice.
    LilvNodes* properties = lilv_world_find_nodes (bundle.world, lilv_plugin_get_uri (bundle.plugin),
                                                   bundle.node (LV2_PATCH__writable), nullptr);
    EXPECT_EQ (lilv_nodes_size (properties), 0u);
    lilv_nodes_free (properties);
}

TEST (Lv2Description, CircuitTypeNamesTheNineCircuits)
{
    auto& bundle = Lv2Bundle::get();
    const LilvPort* port = bundle.port ("MODS");
    ASSERT_NE (port, nullptr);

    std::map<float, std::string> labels;
    LilvScalePoints* points = lilv_port_get_scale_points (bundle.plugin, port);

    LILV_FOREACH (scale_points, i, points)
    {
        const LilvScalePoint* point = lilv_scale_points_get (points, i);
        labels[lilv_node_as_float (lilv_scale_point_get_value (point))] = lilv_node_as_string (lilv_scale_point_get_label (point));
    }

    lilv_scale_points_free (points);

    std::map<float, std::string> expected;

    for (int type = 0; type < 9; ++type)
        expected[static_cast<float> (type)] = circuitNames[type];

    EXPECT_EQ (labels, expected);
}

TEST (Lv2Description, PresetsAreTheFactoryBankWithTheValuesOfItsFiles)
{
    auto& bundle = Lv2Bundle::get();
    const std::filesystem::path folder = std::filesystem::path (FERROX_SOURCE_DIR) / "resources" / "presets" / "Factory";

    std::set<std::string> fileNames, labels;

    for (const auto& entry : std::filesystem::directory_iterator (folder))
        if (entry.path().extension() == ".aup")
            fileNames.insert (entry.path().stem().string());

    for (const auto& [uri, label] : bundle.presetLabels())
        labels.insert (label);

    ASSERT_FALSE (fileNames.empty());
    EXPECT_EQ (labels, fileNames);

    // Preset files hold normalised values, Circuit Type as its number; the ports take the value in real units.
    const std::map<std::string, std::string> attributeForSymbol {
        { "POWER", "Power" }, { "LEVEL", "Level" }, { "TONELO", "ToneLow" }, { "TONEHI", "ToneHi" }, { "DIST", "Dist" },
        { "IGAIN", "InputGain" }, { "OGAIN", "OutputGain" }, { "MIX", "Mix" }, { "HQ", "HQ" }, { "GATE", "NoiseGate" },
        { "MODS", "CircuitType" }, { "DBYPASS", "BypassDistortion" }
    };

    for (const auto& name : fileNames)
    {
        SCOPED_TRACE (name);
        const auto* preset = bundle.preset (name);
        ASSERT_NE (preset, nullptr);

        int rejected = 0;
        const auto values = readPresetPortValues (preset, rejected);
        EXPECT_EQ (rejected, 0) << "values that are not atom:Float, which Ardour does not apply";
        const auto attributes = readAttributes (folder / (name + ".aup"));
        // HQ is left out: a host applies every port value a preset lists, and the plug-in's own presets leave HQ
        // as it is.
        EXPECT_EQ (values.count ("HQ"), 0u);
        ASSERT_EQ (values.size(), std::size (expectedPorts) - 1);

        for (const auto& expected : expectedPorts)
        {
            if (std::string (expected.symbol) == "HQ")
                continue;

            // Written exactly: the value a host applies converts back (as the plug-in converts, in float) to the
            // very value of the file, and it is the plain figure itself, 15.0 and not 15.000001 (the bank's values
            // lie on 5 % steps, so one decimal is the most any of them needs).
            const auto stored = static_cast<float> (std::stod (attributes.at (attributeForSymbol.at (expected.symbol))));
            const auto value = values.at (expected.symbol);
            const auto normalised = std::string (expected.symbol) == "MODS"
                                      ? value / 23.0f
                                      : (value - expected.minimum) / (expected.maximum - expected.minimum);
            const auto storedNormalised = std::string (expected.symbol) == "MODS" ? stored / 23.0f : stored;

            EXPECT_EQ (normalised, storedNormalised) << expected.symbol << " = " << value;
            EXPECT_EQ (std::round (value * 10.0f) / 10.0f, value) << expected.symbol << " = " << value;
        }
    }

    // Sorted by their URIs, as Ardour lists a plug-in's presets, they come in the bank's order (Audacity and Qtractor
    // list them in an order of their own making, which no description can set).
    std::vector<std::string> labelsByUri;

    for (const auto& [uri, label] : bundle.presetLabels())
        labelsByUri.push_back (label);

    EXPECT_EQ (labelsByUri, std::vector<std::string> (fileNames.begin(), fileNames.end()));
}
