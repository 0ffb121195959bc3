#pragma once

// Shared helpers of the news feed tests: a service run against the loopback server until it has evaluated, and
// small builders for service answers and store files.

#include "newsfeed/KT_NewsfeedProcessor.h"
#include "newsfeed/NewsStore.h"
#include "unit/newsfeed/LoopbackHttpServer.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace NewsfeedTestSupport
{
    inline const juce::String productTag { "ferrox-stomp" };

    /** One element of a service answer. */
    struct ServedItem
    {
        int id;
        const char* tags;
    };

    /** A JSON array of items titled "Item <id>" linking to https://example.org/<id>. */
    inline juce::String answerWith (std::initializer_list<ServedItem> served)
    {
        juce::Array<juce::var> elements;

        for (const auto& item : served)
        {
            auto object = std::make_unique<juce::DynamicObject>();
            object->setProperty ("id", item.id);
            object->setProperty ("title", "Item " + juce::String (item.id));
            object->setProperty ("url", "https://example.org/" + juce::String (item.id));
            object->setProperty ("tags", item.tags);
            elements.add (juce::var (object.release()));
        }

        return juce::JSON::toString (juce::var (elements), true);
    }

    /** A store file with the given (id, read) entries, all general news. */
    inline void writeStore (const juce::File& file, std::initializer_list<std::pair<int, bool>> entries)
    {
        juce::XmlElement root ("NEWSFEED");

        for (const auto& [id, read] : entries)
        {
            auto* element = root.createNewChildElement ("NEWS_ITEM");
            element->setAttribute ("newsID", id);
            element->setAttribute ("newsRead", read ? 1 : 0);
            element->setAttribute ("isForThisPlugin", 0);
        }

        root.writeTo (file);
    }

    /** The (id, read) entries of a store file, in order. */
    inline std::vector<std::pair<int, bool>> readStoreEntries (const juce::File& file)
    {
        std::vector<std::pair<int, bool>> entries;

        if (auto root = quorvia::NewsStore::parse (file))
            for (const auto& state : quorvia::NewsStore::statesOf (*root))
                entries.emplace_back ((int) state.id, state.read);

        return entries;
    }

    /** Runs the message loop until the condition holds or the time is up; returns whether it holds. */
    template <typename Condition>
    bool runMessageLoopUntil (Condition condition, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! condition() && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return condition();
    }

    /** Waits until a menu is open (the one modal component) and tells whether it opened inside the parent. */
    /** A left-button mouse event at the centre of a component, as the component would receive it. */
    inline juce::MouseEvent mouseEventOn (juce::Component& component)
    {
        const auto now = juce::Time::getCurrentTime();
        const auto centre = component.getLocalBounds().getCentre().toFloat();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre,
                                 juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                                 juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                 juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &component,
                                 &component, now, centre, now, 1, false);
    }

    inline bool menuOpensInside (juce::Component& parent)
    {
        runMessageLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 1; }, 2000);
        auto* menu = juce::Component::getCurrentlyModalComponent();
        return menu != nullptr && parent.isParentOf (menu);
    }

    /** A folder for the store, a loopback server, and services started against both. */
    struct NewsfeedFixture
    {
        NewsfeedFixture()
            : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("ferrox-newsfeed-test", {}, false))
        {
            folder.createDirectory();
        }

        ~NewsfeedFixture() { folder.deleteRecursively(); }

        juce::File getStoreFile() const { return folder.getChildFile (quorvia::NewsStore::fileName); }

        quorvia::NewsfeedEndpoint endpoint (const juce::String& credentials = {}) const
        {
            return { server.getBaseAddress(), "api/news", credentials };
        }

        /** A started service; not yet evaluated. */
        std::unique_ptr<quorvia::KT_NewsfeedProcessor> startService (const juce::String& credentials = {}) const
        {
            auto service = std::make_unique<quorvia::KT_NewsfeedProcessor>();
            service->start (getStoreFile().getFullPathName(), productTag, endpoint (credentials));
            return service;
        }

        /** A service that has fetched and evaluated (or nullptr-free but not ready when that took too long). */
        std::unique_ptr<quorvia::KT_NewsfeedProcessor> runService (const juce::String& credentials = {}) const
        {
            auto service = startService (credentials);
            runMessageLoopUntil ([&service] { return service->ready; }, 15000);
            return service;
        }

        juce::File folder;
        LoopbackHttpServer server;
    };
}
