#include "editor/dialogs/KT_AboutGUI.h"

#include "FerroxBinaryData.h"
#include "editor/KT_WebPages.h"

namespace quorvia
{
namespace
{
    const juce::String productName ("Ferrox Stomp");
    const juce::String makerName ("Quorvia");
    const juce::String authorCredit ("the Quorvia audio team");
    const juce::String pluginBuild ("b0032.61d03e6");
    const juce::String frameworkBuild ("b0770.9619cc2");
    constexpr int firstCopyrightYear = 2022;

    const juce::Colour white (0xffffffff);
    const juce::Colour clear (0x00000000);
}

juce::String KT_AboutGUI::versionText()
{
    return juce::String ("v") + JucePlugin_VersionString + "\r\n(" + pluginBuild + ")" + "\r\nFramework version: "
           + frameworkBuild;
}

juce::String KT_AboutGUI::footerText (juce::Time date)
{
    return juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 ")) + juce::String (firstCopyrightYear) + "-"
           + juce::String (date.getYear()) + " " + makerName + ". All rights reserved.";
}

KT_AboutGUI::KT_AboutGUI()
    : buildDate (juce::Time::getCompilationDate())
{
    logo = juce::ImageCache::getFromMemory (FerroxBinaryData::AboutLogo_png, FerroxBinaryData::AboutLogo_pngSize);

    const auto content = juce::String ("Analog modeled distortion pedal.") + "\r\n\r\n"
                         + "Concept, DSP, Programming and GUI: " + authorCredit + "\r\n\r\n"
                         + "Visit " + KT_WebPages::homePage() + " to review this product EULA and to get support.";

    const std::tuple<juce::Label*, const char*, juce::String, bool> labels[] = {
        { &titleLabel, "about_title", productName, true },
        { &versionLabel, "about_versionLabel", versionText(), true },
        { &contentLabel, "about_contentBox", content, false },
        { &footerLabel, "about_footerLabel", footerText (buildDate), true },
    };

    for (const auto& [label, name, text, centred] : labels)
    {
        label->setName (name);
        label->setText (text, juce::dontSendNotification);

        if (centred)
            label->setJustificationType (juce::Justification::centred);

        label->setColour (juce::Label::textColourId, white);
        label->setColour (juce::Label::backgroundColourId, clear);
        label->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
        label->setColour (juce::TextEditor::backgroundColourId, clear);
        label->setEditable (false);
        addAndMakeVisible (*label);
    }

    closeButton = std::make_unique<KT_TextButton> (clear, white);
    closeButton->setName ("about_closeButton");
    closeButton->setButtonText ("x");
    closeButton->setTitle ("Close");
    closeButton->setButtonFont (juce::Font (24.0f));
    closeButton->setColour (juce::TextButton::buttonColourId, clear);
    closeButton->setColour (juce::TextButton::textColourOffId, white);
    closeButton->setColour (juce::TextButton::textColourOnId, white);
    closeButton->getOwnLook().setColour (juce::TextButton::textColourOffId, white);
    closeButton->getOwnLook().setColour (juce::TextButton::textColourOnId, white);
    closeButton->addListener (this);
    addAndMakeVisible (closeButton.get());
}

KT_AboutGUI::~KT_AboutGUI() = default;

void KT_AboutGUI::paint (juce::Graphics& g)
{
    const auto area = juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (0.0f, (float) getWidth() - 1.0f),
                                              juce::jmax (0.0f, (float) getHeight() - 1.0f));
    g.setColour (juce::Colour (0xff393a3c));
    g.fillRoundedRectangle (area, 12.0f);
    g.setColour (white);
    g.drawRoundedRectangle (area, 12.0f, 3.0f);

    if (logo.isValid())
        g.drawImageAt (logo, (int) ((float) getWidth() / 2.0f - (float) logo.getWidth() / 2.0f), 20);
}

void KT_AboutGUI::resized()
{
    const auto w = getWidth();

    titleLabel.setBounds (0, 100, w, 30);
    versionLabel.setBounds (0, titleLabel.getY() + 36, w, 80);
    contentLabel.setBounds (10, 200, w - 10, 320);
    footerLabel.setBounds (0, 640, w, 30);
    closeButton->setBounds (w - 50, 0, 48, 48);
}

void KT_AboutGUI::buttonClicked (juce::Button* button)
{
    if (button == closeButton.get())
        if (auto* overlay = getParentComponent())
            overlay->setVisible (false);
}
}
