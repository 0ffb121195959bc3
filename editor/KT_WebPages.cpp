#include "editor/KT_WebPages.h"

#include "editor/dialogs/KT_NativeDialogs.h"

namespace quorvia
{
namespace KT_WebPages
{
    namespace
    {
        // The maker's site is set with the product's identity at build time; every page hangs below it, the social
        // pages behind redirects of the site, so that a moved channel never needs a new plug-in build.
        juce::String site()
        {
            return FERROX_VENDOR_URL;
        }
    }

    juce::String homePage()          { return site(); }
    juce::String onlineManual()      { return site() + "/manuals/ferrox-stomp.pdf"; }
    juce::String videoChannel()      { return site() + "/go/youtube"; }
    juce::String facebookPage()      { return site() + "/go/facebook"; }
    juce::String facebookUserGroup() { return site() + "/go/facebook-group"; }
    juce::String userArea()          { return site() + "/account"; }

    bool isWebAddress (const juce::String& address)
    {
        const auto trimmed = address.trim();

        if (trimmed != address || trimmed.containsAnyOf (" \t\r\n\"<>\\"))
            return false;

        const auto scheme = trimmed.upToFirstOccurrenceOf ("://", false, false);

        if (! trimmed.contains ("://") || ! (scheme.equalsIgnoreCase ("http") || scheme.equalsIgnoreCase ("https")))
            return false;

        const auto host = trimmed.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
        return host.isNotEmpty() && ! host.containsChar ('@');
    }

    bool openWebPage (KT_NativeDialogs& dialogs, const juce::String& address)
    {
        if (! isWebAddress (address))
            return false;

        dialogs.openInBrowser (juce::URL (address));
        return true;
    }
}
}
