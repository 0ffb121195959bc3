/*
 * Parses the service's JSON answer into NewsItem entries. idOf normalises ids, and each object's
 * text fields are read. The campaign suffix is appended to its url, and only items tagged news or
 * exactly this product's tag are kept, up to maximumItems.
 */
#include "newsfeed/NewsfeedResponse.h"

#include <cmath>
#include <limits>

namespace quorvia::NewsfeedResponse
{
    namespace
    {
        /** An "id" as a 32-bit integer: 0 when absent, numbers outside the range clamped, text read as decimal. */
        juce::int32 idOf (const juce::var& value)
        {
            constexpr auto lowest = static_cast<double> (std::numeric_limits<juce::int32>::min());
            constexpr auto highest = static_cast<double> (std::numeric_limits<juce::int32>::max());

            if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
            {
                // A bool becomes 1 or 0; 3e10 clamps to 2147483647, and a non-finite number gives
                // 0.
                const auto number = static_cast<double> (value);
                return std::isfinite (number) ? static_cast<juce::int32> (juce::jlimit (lowest, highest, number)) : 0;
            }

            // getIntValue reads leading digits, so "42abc" gives 42 and "abc" gives 0.
            return value.isString() ? value.toString().getIntValue() : 0;
        }
    }

    juce::String campaignSuffix (const juce::String& productTag)
    {
        return "?utm_source=" + productTag + "&utm_medium=newsfeed&utm_campaign=plugin_newsfeed";
    }

    juce::Array<NewsItem> parseItems (const juce::String& body, const juce::String& productTag)
    {
        juce::Array<NewsItem> items;
        juce::var parsed;

        if (juce::JSON::parse (body, parsed).failed() || ! parsed.isArray())
            return items;

        for (const auto& element : *parsed.getArray())
        {
            auto* object = element.getDynamicObject();

            // Array elements that are not objects are skipped.
            if (object == nullptr)
                continue;

            const auto textOf = [object] (const char* name)
            {
                const auto& value = object->getProperty (name);
                // An absent field becomes empty text, so an item without url still gets just the
                // suffix.
                return value.isVoid() || value.isUndefined() ? juce::String() : value.toString();
            };

            NewsItem item;
            item.id = idOf (object->getProperty ("id"));
            item.title = textOf ("title");
            item.url = textOf ("url") + campaignSuffix (productTag);
            item.tags = textOf ("tags");
            item.read = false;
            // An empty product tag never marks an item as this plug-in's.
            item.isForThisPlugin = productTag.isNotEmpty() && item.tags == productTag;

            if (! item.isForThisPlugin && item.tags != newsTag)
                continue;

            items.add (item);

            // The limit counts kept items, so later elements are not even looked at.
            if (items.size() >= maximumItems)
                break;
        }

        return items;
    }
}
