/*
 * Splits an address into scheme, authority and host by plain text search, for the checks the
 * request makes before connecting and before sending credentials.
 */
#include "newsfeed/WebAddress.h"

namespace quorvia::WebAddress
{
    namespace
    {
        /** The text between "://" and the first "/", "?" or "#": user information, host and port. */
        juce::String authorityOf (const juce::String& address)
        {
            const auto trimmed = address.trim();
            const auto schemeEnd = trimmed.indexOf ("://");

            // No "://" at all, or nothing before it, means no scheme and no authority.
            if (schemeEnd <= 0)
                return {};

            auto authority = trimmed.substring (schemeEnd + 3);
            const auto end = authority.indexOfAnyOf ("/?#");

            return end >= 0 ? authority.substring (0, end) : authority;
        }
    }

    juce::String schemeOf (const juce::String& address)
    {
        const auto trimmed = address.trim();
        const auto schemeEnd = trimmed.indexOf ("://");

        if (schemeEnd <= 0)
            return {};

        const auto scheme = trimmed.substring (0, schemeEnd);
        // A scheme with other characters, such as a space, counts as none.
        return scheme.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.")
                   ? scheme.toLowerCase()
                   : juce::String();
    }

    juce::String hostOf (const juce::String& address)
    {
        // Drops any user information: "user:pw@Host:8080" gives "Host:8080", which is lowered to
        // "host" below.
        auto hostAndPort = authorityOf (address).fromLastOccurrenceOf ("@", false, false);

        // A bracketed IPv6 host such as "[::1]:8080" yields "::1".
        if (hostAndPort.startsWithChar ('['))
            return hostAndPort.fromFirstOccurrenceOf ("[", false, false).upToFirstOccurrenceOf ("]", false, false).toLowerCase();

        return hostAndPort.upToFirstOccurrenceOf (":", false, false).toLowerCase();
    }

    bool isHttpOrHttps (const juce::String& address)
    {
        const auto scheme = schemeOf (address);
        return (scheme == "http" || scheme == "https") && hostOf (address).isNotEmpty();
    }

    bool isLoopback (const juce::String& address)
    {
        const auto host = hostOf (address);

        if (host == "localhost" || host == "::1")
            return true;

        // 127.0.0.0/8: four decimal parts, the first 127.
        const auto parts = juce::StringArray::fromTokens (host, ".", {});

        if (parts.size() != 4 || parts[0] != "127")
            return false;

        for (const auto& part : parts)
            if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789") || part.getIntValue() > 255)
                return false;

        return true;
    }
}
