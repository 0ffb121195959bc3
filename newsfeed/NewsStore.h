#pragma once

#include "newsfeed/NewsItem.h"

#include <memory>

namespace quorvia
{
    /**
        The local read/unread store "newsfeed.xml", shared by every instance on the machine.

        Root "NEWSFEED", one "NEWS_ITEM" per item with "newsID", "newsRead" and "isForThisPlugin". A store is
        always rewritten whole, through a temporary file that then replaces the old one, so an instance reading it
        while another writes sees either the old or the new list, never half of one.
    */
    namespace NewsStore
    {
        inline const char* const fileName = "newsfeed.xml";

        /** Writes one "NEWS_ITEM" per item, in order, all marked read or all unread. Returns false when the file
            could not be written. */
        bool write (const juce::File& file, const juce::Array<NewsItem>& items, bool allRead);

        /** Parses a store file; nothing when it is missing, not XML or too large. */
        std::unique_ptr<juce::XmlElement> parse (const juce::File& file);

        /** The entries of a parsed store, in order; none when the root is not "NEWSFEED". */
        juce::Array<NewsState> statesOf (const juce::XmlElement& root);

        /** True when the path names something that exists and is not a folder. */
        bool isStoreFile (const juce::String& path);
    }
}
