#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvia
{
class KT_NativeDialogs;

/**
    One folder row of the settings window: a caption, a read-only field showing the folder, and a "..." button
    that asks for another folder. The chosen folder only lives in the row (currentPath) until the window's Save
    copies it into the settings.
*/
class pathSetting : public juce::Component,
                    public juce::Button::Listener
{
public:
    explicit pathSetting (const juce::String& caption);

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    /** Sets the folder the row stands for and shows it. */
    void setPath (const juce::String& path);

    /** The dialogs the "..." button asks through; the row asks nothing until it has them. */
    KT_NativeDialogs* dialogs = nullptr;

    juce::String currentPath;
    juce::Label nameLabel;
    juce::TextEditor pathEditor;
    juce::TextButton browseButton { "..." };

private:
    void folderChosen (const juce::File& folder);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (pathSetting)
};
}
