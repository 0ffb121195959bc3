#pragma once

#include <juce_core/juce_core.h>

namespace quorvia
{
class KT_NativeDialogs;

/**
    Every web address the editor knows, in one place: the pages of the logo menu and the address the about box
    names. Pages are only ever opened through openWebPage, which hands nothing but http and https addresses to
    the browser.
*/
namespace KT_WebPages
{
    /** The maker's home page, also named in the about box. */
    juce::String homePage();
    juce::String onlineManual();
    juce::String videoChannel();
    juce::String facebookPage();
    juce::String facebookUserGroup();
    juce::String userArea();

    /** True for an address the browser may be given: a well-formed http or https address with a host. */
    bool isWebAddress (const juce::String& address);

    /** Opens the page in the default browser when it is a web address; returns whether it was handed over. */
    bool openWebPage (KT_NativeDialogs& dialogs, const juce::String& address);
}
}
