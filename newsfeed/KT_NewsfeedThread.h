#pragma once

#include "newsfeed/NewsItem.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace quorvia
{
    /**
        The "Newsfeed Thread": asks the news service once for its list and keeps the accepted items.

        One request per start. `finished` is raised after the last item is stored and is the only hand-over to the
        message thread, which reads `items` only once it sees the flag. Asking the thread to exit also cancels a
        request in flight, so an instance that is closed while the network hangs goes away at once.
    */
    class KT_NewsfeedThread : public juce::Thread,
                              private juce::Thread::Listener
    {
    public:
        KT_NewsfeedThread();
        ~KT_NewsfeedThread() override;

        /** Where to ask and with which credentials; set before the thread starts. */
        NewsfeedEndpoint endpoint;

        /** This plug-in's product tag; set before the thread starts. */
        juce::String productTag;

        /** The accepted items, in the service's order; valid once `finished` is set. */
        juce::Array<NewsItem> items;

        /** Set once the request has been made and evaluated, successfully or not. */
        std::atomic<bool> finished { false };

        /** The status code of the answer (0 when no answer came); valid once `finished` is set. */
        int statusCode = 0;

        void run() override;

    private:
        void fetch();
        bool readBody (juce::WebInputStream& stream, juce::MemoryBlock& body);
        void exitSignalSent() override;

        juce::CriticalSection requestLock;   // guards `request` between this thread and the one asking it to exit
        juce::WebInputStream* request = nullptr;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_NewsfeedThread)
    };
}
