/*
 * Builds the news request's address and header block from the endpoint and the plug-in's name and
 * version.
 */
#include "newsfeed/NewsfeedRequest.h"

#include "newsfeed/WebAddress.h"

namespace quorvia::NewsfeedRequest
{
    juce::String buildAddress (const NewsfeedEndpoint& endpoint)
    {
        auto address = endpoint.baseAddress.trim();

        if (! address.endsWithChar ('/'))
            address << '/';

        return address + endpoint.path.trim();
    }

    juce::String userAgent()
    {
        return juce::String (JucePlugin_Name) + "/" + JucePlugin_VersionString;
    }

    bool mayCarryCredentials (const juce::String& address)
    {
        // Plain http to a non-loopback host fails this, so the Authorization line is dropped.
        return WebAddress::schemeOf (address) == "https" || WebAddress::isLoopback (address);
    }

    juce::String buildHeaders (const juce::String& address, const juce::String& credentials)
    {
        juce::StringArray lines;
        lines.add ("Content-Type: application/json");
        lines.add ("User-Agent: " + userAgent());

        if (credentials.isNotEmpty() && mayCarryCredentials (address))
            lines.add ("Authorization: Basic " + juce::Base64::toBase64 (credentials));

        // Joined with CRLF and no trailing line break.
        return lines.joinIntoString ("\r\n");
    }
}
