// The plug-in's own editor, opened by an LV2 host through the bundle's UI: values the plug-in sets itself reach the
// host's control ports as port writes, because a plug-in cannot write its input ports and the host would otherwise
// keep showing the old values. Needs an X display (the test command runs ctest under Xvfb).

#include "Lv2TestHost.h"

#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace
{
    /** What the UI asked the host to write: control port values, by port index. */
    struct PortWrites
    {
        std::vector<std::pair<uint32_t, float>> values;
        int others = 0;

        static void write (LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer)
        {
            auto& self = *static_cast<PortWrites*> (const_cast<void*> (controller));

            if (protocol != 0 || size != sizeof (float))
            {
                ++self.others;
                return;
            }

            float value = 0.0f;
            std::memcpy (&value, buffer, sizeof (float));
            self.values.emplace_back (port, value);
        }
    };

    int ignoreXErrors (Display*, XErrorEvent*) { return 0; }

    /** The bundle's UI, instantiated in an X window of its own as a host embeds it. */
    class HostedEditor
    {
    public:
        HostedEditor (Lv2Instance& plugin, PortWrites& writes)
        {
            display = XOpenDisplay (nullptr);

            if (display == nullptr)
                throw std::runtime_error ("no X display: run under xvfb-run");

            XSetErrorHandler (ignoreXErrors);
            parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 700, 540, 0, 0, 0);
            XMapWindow (display, parent);
            XFlush (display);

            auto& bundle = Lv2Bundle::get();
            LilvUIs* uis = lilv_plugin_get_uis (bundle.plugin);
            const LilvUI* ui = lilv_uis_get (uis, lilv_uis_begin (uis));
            char* binary = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_binary_uri (ui)), nullptr);
            char* bundlePath = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_bundle_uri (ui)), nullptr);

            // Already loaded for the plug-in itself; never unloaded while the process runs, as hosts do.
            void* library = dlopen (binary, RTLD_NOW);
            auto* getDescriptor = library != nullptr ? reinterpret_cast<const LV2UI_Descriptor* (*) (uint32_t)> (dlsym (library, "lv2ui_descriptor")) : nullptr;
            descriptor = getDescriptor != nullptr ? getDescriptor (0) : nullptr;

            if (descriptor == nullptr)
                throw std::runtime_error ("the bundle's binary has no LV2 UI");

            const LV2_Feature mapFeature { LV2_URID__map, &bundle.urids.mapFeature };
            const LV2_Feature parentFeature { LV2_UI__parent, reinterpret_cast<void*> (parent) };
            const LV2_Feature instanceAccess { LV2_INSTANCE_ACCESS_URI, plugin.getHandle() };
            const LV2_Feature idleFeature { LV2_UI__idleInterface, nullptr };
            const LV2_Feature* features[] = { &mapFeature, &parentFeature, &instanceAccess, &idleFeature, nullptr };

            LV2UI_Widget widget = nullptr;
            handle = descriptor->instantiate (descriptor, FERROX_LV2_URI, bundlePath, PortWrites::write, &writes, &widget, features);
            idle = static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface));

            lilv_free (binary);
            lilv_free (bundlePath);
            lilv_uis_free (uis);

            if (handle == nullptr || idle == nullptr)
                throw std::runtime_error ("the UI did not instantiate");
        }

        ~HostedEditor()
        {
            descriptor->cleanup (handle);
            XDestroyWindow (display, parent);
            XCloseDisplay (display);
        }

        /** Tells the UI the value the host holds on a control port, as hosts do when it opens and when they set a
            control. */
        void portEvent (uint32_t port, float value)
        {
            descriptor->port_event (handle, port, sizeof (float), 0, &value);
        }

        /** Drives the UI as a host's idle callback does, for a while. */
        void idleFor (std::chrono::milliseconds duration)
        {
            const auto end = std::chrono::steady_clock::now() + duration;

            while (std::chrono::steady_clock::now() < end)
            {
                idle->idle (handle);
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
        }

    private:
        Display* display = nullptr;
        Window parent = 0;
        const LV2UI_Descriptor* descriptor = nullptr;
        LV2UI_Handle handle = nullptr;
        const LV2UI_Idle_Interface* idle = nullptr;
    };
}

TEST (Lv2Editor, ValuesThePlugInSetsItselfAreWrittenToTheHostsPorts)
{
    const auto tone = makeSine (220.0, 0.1f, 0.05);
    Lv2Instance plugin;
    plugin.process (tone);

    PortWrites writes;
    HostedEditor editor (plugin, writes);
    editor.idleFor (std::chrono::milliseconds (400));
    EXPECT_TRUE (writes.values.empty()) << "the host's ports already hold every value";

    // The SWEDE circuit pins both tone controls at their maximum: the plug-in changes them on its own.
    plugin.setControl ("MODS", 3.0f);
    plugin.process (tone);
    editor.idleFor (std::chrono::milliseconds (400));

    const std::vector<std::pair<uint32_t, float>> pinned { { plugin.getPortIndex ("TONELO"), 100.0f },
                                                           { plugin.getPortIndex ("TONEHI"), 100.0f } };
    EXPECT_EQ (writes.values, pinned);
    EXPECT_EQ (writes.others, 0);

    // The host applies the writes to its ports and sends them back; the UI has nothing more to write.
    for (const auto& [port, value] : writes.values)
        plugin.setControl (port == pinned[0].first ? "TONELO" : "TONEHI", value);

    writes.values.clear();
    plugin.process (tone);
    editor.idleFor (std::chrono::milliseconds (400));
    EXPECT_TRUE (writes.values.empty());

    // Leaving the SWEDE circuit restores the tone controls the host had before.
    plugin.setControl ("MODS", 0.0f);
    plugin.process (tone);
    editor.idleFor (std::chrono::milliseconds (400));

    const std::vector<std::pair<uint32_t, float>> restored { { plugin.getPortIndex ("TONELO"), 50.0f },
                                                             { plugin.getPortIndex ("TONEHI"), 50.0f } };
    EXPECT_EQ (writes.values, restored);
}

TEST (Lv2Editor, TheHostsValuesReachThePlugInWhileNoBlockRuns)
{
    // A host with its transport stopped runs no block: the values it sets reach the plug-in only through the UI's
    // port events, and its editor and its saved state must show them.
    Lv2Instance plugin;
    PortWrites writes;
    HostedEditor editor (plugin, writes);

    plugin.setControl ("MODS", 5.0f);
    plugin.setControl ("DIST", 80.0f);
    editor.portEvent (plugin.getPortIndex ("MODS"), 5.0f);
    editor.portEvent (plugin.getPortIndex ("DIST"), 80.0f);
    editor.idleFor (std::chrono::milliseconds (300));

    const auto document = plugin.savedDocument();
    ASSERT_FALSE (document.empty());
    EXPECT_EQ (attributeOf (document, "CircuitType"), "5");
    EXPECT_NEAR (std::stod (attributeOf (document, "Dist")), 0.8, 1.0e-6);
    EXPECT_TRUE (writes.values.empty()) << "the values came from the host";
}

TEST (Lv2Editor, OpeningTheEditorWritesNothingBeforeTheHostsValuesAreKnown)
{
    // A project re-opened with the transport stopped (Qtractor): the host makes and activates an instance, restores
    // the plug-in's state, sets its ports to the saved values and runs nothing. Opening the editor must not write
    // those values back: the host would take them for a change and mark its project modified.
    const std::map<std::string, float> saved { { "OGAIN", -6.0f }, { "DIST", 77.0f }, { "MIX", 60.0f },
                                               { "MODS", 5.0f }, { "GATE", 20.0f } };
    Lv2Instance original;

    for (const auto& [symbol, value] : saved)
        original.setControl (symbol, value);

    original.process (makeSine (220.0, 0.1f, 0.05));
    LilvState* state = original.saveStateWithoutPorts();
    ASSERT_NE (state, nullptr);

    Lv2Instance reopened;
    reopened.restoreStateWithoutPorts (state);
    lilv_state_free (state);

    for (const auto& [symbol, value] : saved)
        reopened.setControl (symbol, value);

    PortWrites writes;
    HostedEditor editor (reopened, writes);
    editor.idleFor (std::chrono::milliseconds (400));
    EXPECT_TRUE (writes.values.empty()) << writes.values.size() << " values written on opening";

    // Values the plug-in changes while the editor is open still reach the host, and only those: here a state whose
    // Dist is 30 and whose other values are the defaults.
    Lv2Instance other;
    other.setControl ("DIST", 30.0f);
    other.process (makeSine (220.0, 0.1f, 0.05));
    LilvState* otherState = other.saveStateWithoutPorts();
    ASSERT_NE (otherState, nullptr);
    reopened.restoreStateWithoutPorts (otherState);
    lilv_state_free (otherState);
    editor.idleFor (std::chrono::milliseconds (400));

    const std::map<uint32_t, float> changed { { reopened.getPortIndex ("DIST"), 30.0f },
                                              { reopened.getPortIndex ("OGAIN"), 0.0f },
                                              { reopened.getPortIndex ("MIX"), 100.0f },
                                              { reopened.getPortIndex ("MODS"), 0.0f },
                                              { reopened.getPortIndex ("GATE"), 0.0f } };
    ASSERT_EQ (writes.values.size(), changed.size());

    for (const auto& [port, value] : writes.values)
    {
        ASSERT_EQ (changed.count (port), 1u) << "port " << port << " did not change";
        EXPECT_EQ (value, changed.at (port)) << "port " << port;
    }
}

TEST (Lv2Editor, AValueComesBackThroughTheSavedStateExactlyAsTheHostSetIt)
{
    // Hosts save the values the plug-in reports, and Qtractor's Mix went from 60.0 to 60.00000381 with a save and a
    // re-open: each value is stored as a float fraction of its range, and 0.6f times 100 is not 60.
    const std::map<std::string, float> set { { "MIX", 60.0f }, { "GATE", 15.0f }, { "IGAIN", -7.5f },
                                             { "DIST", 33.3f }, { "LEVEL", 55.5f } };
    Lv2Instance original;

    for (const auto& [symbol, value] : set)
        original.setControl (symbol, value);

    original.process (makeSine (220.0, 0.1f, 0.05));
    LilvState* state = original.saveStateWithoutPorts();
    ASSERT_NE (state, nullptr);

    // A host that kept only the state (its ports at their defaults) restores it and runs; its editor then reports
    // every restored value to the host, each the very value first set.
    Lv2Instance restored;
    restored.restoreStateWithoutPorts (state);
    lilv_state_free (state);
    restored.process (makeSine (220.0, 0.1f, 0.05));

    PortWrites writes;
    HostedEditor editor (restored, writes);
    editor.idleFor (std::chrono::milliseconds (400));

    std::map<std::string, float> reported;

    for (const auto& [port, value] : writes.values)
        for (const auto& [symbol, wanted] : set)
            if (restored.getPortIndex (symbol) == port)
                reported[symbol] = value;

    EXPECT_EQ (reported, set);
    EXPECT_EQ (writes.values.size(), set.size());
}
