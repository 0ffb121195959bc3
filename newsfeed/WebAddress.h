#pragma once

#include <juce_core/juce_core.h>

namespace quorvia
{
    /**
        Small readings of web addresses that decide what the news feed may do with them: which addresses it asks,
        where its credentials may go, and which item links it hands to the browser.
    */
    namespace WebAddress
    {
        /** The scheme in lower case ("https"), or empty when the text has no "scheme://" start. */
        juce::String schemeOf (const juce::String& address);

        /** The host in lower case, without user information, port or IPv6 brackets; empty when there is none. */
        juce::String hostOf (const juce::String& address);

        /** True for an "http://" or "https://" address with a host. */
        bool isHttpOrHttps (const juce::String& address);

        /** True when the address names this machine's loopback interface (localhost, 127.x.x.x or ::1). */
        bool isLoopback (const juce::String& address);
    }
}
