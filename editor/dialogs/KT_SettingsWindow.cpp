#include "editor/dialogs/KT_SettingsWindow.h"

namespace quorvia
{
KT_SettingsDocumentWindow::KT_SettingsDocumentWindow()
    : juce::DocumentWindow ("Settings", juce::Colour (0xff808080), juce::DocumentWindow::closeButton, true)
{
}

void KT_SettingsDocumentWindow::closeButtonPressed()
{
    setVisible (false);
}

//==============================================================================
KT_SettingsWindow::KT_SettingsWindow (juce::Component* owner, KT_PluginSettings* settings)
    : ownerComponent (owner),
      documentWindow (std::make_unique<KT_SettingsDocumentWindow>()),
      settingsContent (settings)
{
    documentWindow->setUsingNativeTitleBar (true);
    documentWindow->setTitleBarTextCentred (true);
    documentWindow->setVisible (false);
}

KT_SettingsWindow::~KT_SettingsWindow()
{
    // The window shows the content without owning it: take it out before either goes.
    documentWindow->clearContentComponent();
    documentWindow = nullptr;
}

void KT_SettingsWindow::show()
{
    documentWindow->setAlwaysOnTop (true);
    documentWindow->setContentNonOwned (&settingsContent, true);
    documentWindow->centreAroundComponent (ownerComponent, settingsContent.getWidth(), settingsContent.getHeight());
    documentWindow->setVisible (true);
}
}
