#include "editor/dialogs/KT_SettingsWindow.h"

namespace quorvia
{
// The window joins the desktop only when the user opens it (see KT_SettingsWindow::show). A hidden window with a
// desktop peer still shows as an empty top-level window in hosts and the standalone, and creating one while the
// editor is being built queries X window properties that servers without a window manager refuse.
KT_SettingsDocumentWindow::KT_SettingsDocumentWindow()
    : juce::DocumentWindow ("Settings", juce::Colour (0xff808080), juce::DocumentWindow::closeButton, false)
{
}

void KT_SettingsDocumentWindow::closeButtonPressed()
{
    setVisible (false);
}

void KT_SettingsDocumentWindow::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();

    // However it was hidden (Save, Cancel or the close button), its desktop window goes with it.
    if (! isVisible() && isOnDesktop())
        removeFromDesktop();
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

    if (! documentWindow->isOnDesktop())
        documentWindow->addToDesktop();

    documentWindow->setVisible (true);
}
}
