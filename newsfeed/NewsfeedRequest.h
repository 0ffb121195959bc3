#pragma once

#include "newsfeed/NewsItem.h"

namespace quorvia
{
    /**
        The one HTTP request each instance sends to the news service: its address and its headers.

        The credentials travel only where nobody on the way can read them: over https, or to this machine's own
        loopback interface (which our tests serve). To any other address the request goes without them.
    */
    namespace NewsfeedRequest
    {
        /** The base address, with "/" appended unless it already ends in one, followed by the path. */
        juce::String buildAddress (const NewsfeedEndpoint& endpoint);

        /** "Ferrox Stomp/2.2": the product name, "/", the version. */
        juce::String userAgent();

        /** True when the credentials may be sent to this address (https, or a loopback address). */
        bool mayCarryCredentials (const juce::String& address);

        /** The request headers, one "Name: value" line each, in the order Content-Type, User-Agent, Authorization.
            Authorization ("Basic " and the Base64 of the credentials) is left out when the credentials are empty
            or the address may not carry them. */
        juce::String buildHeaders (const juce::String& address, const juce::String& credentials);
    }
}
