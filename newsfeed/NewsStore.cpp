/*
 * Writes and reads the shared store as XML. write builds the NEWSFEED tree from fetched items,
 * parse hands reading to the plug-in's document reader, and statesOf turns the tree back into
 * NewsState entries.
 */
#include "newsfeed/NewsStore.h"

#include "state/DocumentReading.h"

namespace quorvia::NewsStore
{
    bool write (const juce::File& file, const juce::Array<NewsItem>& items, bool allRead)
    {
        juce::XmlElement root ("NEWSFEED");

        for (const auto& item : items)
        {
            auto* element = root.createNewChildElement ("NEWS_ITEM");
            element->setAttribute ("newsID", static_cast<int> (item.id));
            // One flag for every entry: a store written here is either all read or all unread.
            element->setAttribute ("newsRead", allRead ? 1 : 0);
            element->setAttribute ("isForThisPlugin", item.isForThisPlugin ? 1 : 0);
        }

        // XmlElement::writeTo writes a temporary file next to the target and then moves it over the target.
        return root.writeTo (file);
    }

    std::unique_ptr<juce::XmlElement> parse (const juce::File& file)
    {
        return DocumentReading::parseFile (file);
    }

    juce::Array<NewsState> statesOf (const juce::XmlElement& root)
    {
        juce::Array<NewsState> states;

        if (! root.hasTagName ("NEWSFEED"))
            return states;

        for (auto* element : root.getChildWithTagNameIterator ("NEWS_ITEM"))
        {
            NewsState state;
            // A missing or non-numeric newsID reads as 0.
            state.id = static_cast<juce::int32> (element->getIntAttribute ("newsID", 0));
            state.read = element->getBoolAttribute ("newsRead", false);
            state.isForThisPlugin = element->getBoolAttribute ("isForThisPlugin", false);
            states.add (state);
        }

        return states;
    }

    bool isStoreFile (const juce::String& path)
    {
        // A relative path never counts, so the processor neither reads nor writes one.
        if (! juce::File::isAbsolutePath (path))
            return false;

        const juce::File file (path);
        return file.exists() && ! file.isDirectory();
    }
}
