#pragma once

#include <juce_core/juce_core.h>

namespace quorvia
{
    /** One news item as the news service delivered it, ready for the bell's menu. */
    struct NewsItem
    {
        juce::int32 id = 0;
        juce::String title;
        juce::String url;    ///< the item's address with our campaign suffix appended
        juce::String tags;
        bool read = false;   ///< fetched items are always unread; the store keeps what the user has seen
        bool isForThisPlugin = false;
    };

    /** One entry of the local read/unread store. */
    struct NewsState
    {
        juce::int32 id = 0;
        bool read = false;
        bool isForThisPlugin = false;
    };

    /** Where the news service lives; all three come from the settings file, never from the code. */
    struct NewsfeedEndpoint
    {
        juce::String baseAddress;
        juce::String path;
        juce::String credentials;   ///< "user:password" for HTTP Basic; never logged or shown
    };
}
