#pragma once

#include "newsfeed/NewsItem.h"

namespace quorvia
{
    /**
        Turns the news service's answer into the items the bell lists.

        The answer is a JSON array of objects with "id", "title", "url" and "tags". An item is kept when its tags
        are exactly "news" or exactly this product's tag; everything else ("featured" included) is dropped.
        Anything that is not an array yields no items, as a failed request does.
    */
    namespace NewsfeedResponse
    {
        /** The most body bytes read from the service; a longer answer yields no items. */
        constexpr int maximumBodyBytes = 1 << 20;

        /** The most items kept from one answer. The store holds one element per item and is read back by the
            plug-in's bounded document reader, and a menu of hundreds of entries would be no use to anyone. */
        constexpr int maximumItems = 200;

        /** The tag of items for everybody. */
        inline const char* const newsTag = "news";

        /** "?utm_source=" + product tag + "&utm_medium=newsfeed&utm_campaign=plugin_newsfeed": appended to every
            item's address as it is, also when the address already has a query. */
        juce::String campaignSuffix (const juce::String& productTag);

        /** The accepted items of a response body, in the service's order. */
        juce::Array<NewsItem> parseItems (const juce::String& body, const juce::String& productTag);
    }
}
