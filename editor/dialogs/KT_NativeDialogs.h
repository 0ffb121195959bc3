#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace quorvia
{
/**
    Everything the editor asks of the desktop: file and folder choosers, message boxes, revealing a folder in the
    file browser and opening a web page. The editor never calls JUCE's dialogs directly, so that the tests can
    answer these questions themselves without a desktop; the plug-in uses createJuceNativeDialogs().

    Every question is answered through a callback on the message thread: a host's message thread is never held
    up by a nested modal loop. The caller guards its own lifetime (the editor may close while a dialog is open).
*/
class KT_NativeDialogs
{
public:
    virtual ~KT_NativeDialogs() = default;

    /** Asks for a file to save to, starting at proposedFile. The callback gets the chosen file, or an invalid
        File when the user cancelled. The user is warned before an existing file is replaced. */
    virtual void chooseFileToSave (const juce::String& title, const juce::File& proposedFile,
                                   const juce::String& filePatterns,
                                   std::function<void (const juce::File&)> onChosen) = 0;

    /** Asks for a folder. The callback gets the chosen folder, or an invalid File when the user cancelled. */
    virtual void chooseFolder (const juce::String& title, std::function<void (const juce::File&)> onChosen) = 0;

    /** Tells the user something; onDismissed (may be empty) runs when the box has been closed. */
    virtual void showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                              std::function<void()> onDismissed) = 0;

    /** Asks an OK/Cancel question; the callback gets true for OK. */
    virtual void askOkCancel (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                              std::function<void (bool confirmed)> onAnswered) = 0;

    /** Shows a folder in the system's file browser. */
    virtual void revealInFileBrowser (const juce::File& folder) = 0;

    /** Opens a web page in the default browser. Callers hand over only http and https addresses. */
    virtual void openInBrowser (const juce::URL& page) = 0;
};

/** The dialogs of the real plug-in: JUCE's native file chooser and message boxes, the system's file browser and
    default web browser. */
std::unique_ptr<KT_NativeDialogs> createJuceNativeDialogs();
}
