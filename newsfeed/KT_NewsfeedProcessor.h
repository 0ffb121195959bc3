#pragma once

#include "newsfeed/KT_NewsfeedThread.h"
#include "newsfeed/NewsItem.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace quorvia
{
    /**
        The news feed service of one plug-in instance.

        It starts the "Newsfeed Thread" once, then every 500 ms looks whether the thread has finished. When it has,
        it takes the items over, compares them with the local store "newsfeed.xml" (shared by all instances) to
        work out the unread count, and raises `ready`, which the editor polls. After the user has seen the menu,
        the editor asks it to mark everything read. Everything except the thread's request runs on the message
        thread; `storeLock` serialises this instance's store operations.

        When `enabled` is false (the user switched the news feed off), nothing is started and the store is never
        touched.
    */
    class KT_NewsfeedProcessor : public juce::Timer
    {
    public:
        KT_NewsfeedProcessor();
        ~KT_NewsfeedProcessor() override;

        /** Sets the store file and product tag, starts the thread and the 500 ms timer; only when enabled. */
        void start (const juce::String& storeFilePath, const juce::String& productTag, const NewsfeedEndpoint& endpoint);

        /** Evaluates the fetch once the thread has finished (then stops itself). */
        void timerCallback() override;

        /** Reads the store into `storedStates`; a missing store leaves them as they are. */
        void readStore();

        /** Rewrites the store with every fetched item read, when there is anything unread. */
        void markAllRead();

        /** The thread, for tests that need to know when it has finished or whether it still runs. */
        KT_NewsfeedThread& getThread() noexcept { return thread; }

        //==============================================================================
        juce::CriticalSection storeLock;
        juce::Array<NewsItem> fetchedItems;
        juce::Array<NewsState> storedStates;
        juce::String storeFile;
        int unreadCount = 0;
        bool hasUnread = false;
        bool ready = false;
        bool enabled = true;

    private:
        void evaluate();
        void updateUnreadCountFromStore();

        KT_NewsfeedThread thread;
        std::unique_ptr<juce::XmlElement> storeDocument;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_NewsfeedProcessor)
    };
}
