#pragma once

#include "editor/widgets/KT_TextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorvia
{
/**
    The about panel: the maker's logo, the product name, version and build identifiers, a short description with
    credits and where to get support, and a legal notice with the build's year. Its "x" button hides the whole
    overlay the panel sits on, not only the panel.

    The labels are drawn in the window look, which picks each label's font by the label's component name.
*/
class KT_AboutGUI : public juce::Component,
                    public juce::Button::Listener
{
public:
    KT_AboutGUI();
    ~KT_AboutGUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    /** The three lines of the version label. */
    static juce::String versionText();

    /** The legal notice for a build made at the given time. */
    static juce::String footerText (juce::Time buildDate);

    juce::Label contentLabel;
    juce::Label titleLabel;
    juce::Label versionLabel;
    juce::Label footerLabel;
    std::unique_ptr<KT_TextButton> closeButton;
    juce::Time buildDate;

private:
    juce::Image logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_AboutGUI)
};
}
