// The logo menu and what it opens: web pages, the about box, the settings window and the editor sizes.

#include "editor/KT_WebPages.h"
#include "editor/dialogs/SettingsGUI.h"
#include "state/KT_PluginSettings.h"
#include "unit/editor/EditorDialogSupport.h"

#include <gtest/gtest.h>

#include <functional>

using EditorDialogSupport::clickToOpen;
using EditorDialogSupport::FakeDialogs;
using EditorTestSupport::OpenEditor;
using EditorTestSupport::runUntil;

namespace
{
    /** Chooses a logo menu entry with the mouse and lets its action and the selection reset happen. */
    bool chooseFromLogoMenu (KT_Ferrox_Window& canvas, const juce::StringArray& path)
    {
        return EditorDialogSupport::openAndChoose ([&] { clickToOpen (canvas.logoMenu); }, canvas, path)
            && canvas.logoMenu.getSelectedId() == 0;
    }
}

TEST (LogoMenu, SizesResizeTheEditorEveryTimeTheyAreChosen)
{
    OpenEditor open;
    auto& editor = *open.editor;
    editor.setTopLeftPosition (30, 20);

    struct Case { const char* item; int width, height; };
    const Case cases[] = { { "Big", 1050, 810 }, { "Default", 700, 540 }, { "Small", 466, 360 } };

    for (const auto& c : cases)
    {
        // Each size twice in a row: the menu never keeps a selection, so the same choice acts again.
        for (int repeat = 0; repeat < 2; ++repeat)
        {
            if (repeat == 1)
                editor.setSize (c.width == 1050 ? 700 : 1050, c.width == 1050 ? 540 : 810);

            ASSERT_TRUE (chooseFromLogoMenu (open.canvas(), { "Size", c.item })) << c.item;
            EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (30, 20, c.width, c.height)) << c.item;
            EXPECT_EQ (open.processor->newCurrentWidth, c.width) << c.item;
            EXPECT_FLOAT_EQ (open.canvas().getTransform().mat00, (float) c.width / 1400.0f) << c.item;
        }
    }
}

TEST (LogoMenu, PagesOpenOnlyWebAddressesInTheBrowser)
{
    OpenEditor open;
    auto& dialogs = EditorDialogSupport::installFakeDialogs (open.canvas());

    const juce::StringArray entries[] = {
        { "Visit Quorvia Website" }, { "Open Online Manual" }, { "Quorvia Online", "Quorvia YouTube" },
        { "Quorvia Online", "Facebook Page" }, { "Quorvia Online", "Facebook User Group" },
        { "Quorvia Online", "Quorvia User Area" },
    };

    for (const auto& path : entries)
        ASSERT_TRUE (chooseFromLogoMenu (open.canvas(), path)) << path.joinIntoString (" > ");

    ASSERT_EQ (dialogs.openedPages.size(), 6);
    EXPECT_EQ (dialogs.openedPages[0], quorvia::KT_WebPages::homePage());

    auto distinct = dialogs.openedPages;
    distinct.removeDuplicates (false);
    EXPECT_EQ (distinct.size(), 6) << "six different pages";

    for (const auto& page : dialogs.openedPages)
        EXPECT_TRUE (page.startsWith ("https://")) << page;

    // Whatever address reaches the guard, only http and https go on to the browser.
    const std::pair<const char*, bool> addresses[] = {
        { "https://quorvia.example.com/account", true }, { "http://quorvia.example.com", true },
        { "HTTPS://quorvia.example.com", true },          { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },                  { "ftp://quorvia.example.com", false },
        { "https://", false },                             { " https://quorvia.example.com", false },
        { "https://user@evil.example", false },            { "quorvia.example.com", false },
        { "", false },
    };

    for (const auto& [address, allowed] : addresses)
    {
        const auto before = dialogs.openedPages.size();
        EXPECT_EQ (quorvia::KT_WebPages::openWebPage (dialogs, address), allowed) << address;
        EXPECT_EQ (dialogs.openedPages.size(), before + (allowed ? 1 : 0)) << address;
    }
}

TEST (AboutBox, ShowsOverTheWholeCanvasAndTheCrossHidesItAll)
{
    OpenEditor open;
    auto& c = open.canvas();
    auto& about = c.aboutBox;
    EXPECT_FALSE (about.isVisible());

    ASSERT_TRUE (chooseFromLogoMenu (c, { "About" }));
    EXPECT_TRUE (about.isShowing());
    EXPECT_EQ (about.getBounds(), c.getLocalBounds());
    EXPECT_EQ (about.panel.getBounds(), juce::Rectangle<int> (415, 200, 570, 680));
    // Above every control: only hidden helpers (value bubbles kept on top for when they show) lie above it.
    for (int i = c.getIndexOfChildComponent (&about) + 1; i < c.getNumChildComponents(); ++i)
        EXPECT_FALSE (c.getChildComponent (i)->isVisible()) << c.getChildComponent (i)->getName();

    // The version label's three lines fit its 80 units at text height 20.
    EXPECT_EQ (about.panel.versionLabel.getText(), "v2.2\r\n(b0032.61d03e6)\r\nFramework version: b0770.9619cc2");
    EXPECT_EQ (about.panel.titleLabel.getText(), "Ferrox Stomp");
    EXPECT_TRUE (about.panel.footerLabel.getText().contains ("-" + juce::String (about.panel.buildDate.getYear())));
    EXPECT_TRUE (quorvia::KT_AboutGUI::footerText (juce::Time (2031, 5, 1, 12, 0)).contains ("-2031"))
        << "a later build shows its own year";

    // A real click on the "x" (the panel itself stays visible inside the hidden overlay).
    juce::Component& cross = *about.panel.closeButton;
    const auto centre = EditorTestSupport::centreOf (cross);
    cross.mouseDown (EditorTestSupport::mouseAt (cross, centre, juce::ModifierKeys::leftButtonModifier, 1, centre));
    cross.mouseUp (EditorTestSupport::mouseAt (cross, centre, {}, 1, centre));
    EXPECT_TRUE (runUntil ([&about] { return ! about.isVisible(); }));
    EXPECT_TRUE (about.panel.isVisible());
}

TEST (SettingsWindow, SaveWritesTheSettingsAndAsksForARestartWhileCancelAndCloseWriteNothing)
{
    OpenEditor open;
    auto& c = open.canvas();
    auto& settings = *open.processor->settings;
    auto& dialogs = EditorDialogSupport::installFakeDialogs (c);
    auto& window = *c.settingsWindow.documentWindow;
    auto& content = c.settingsWindow.settingsContent;
    const auto settingsFile = settings.getSettingsFile();
    const auto originalPresets = settings.presetsPath;

    // Only the presets row and the two switches are offered.
    EXPECT_FALSE (content.settingsPathRow.isVisible());
    EXPECT_TRUE (content.presetsPathRow.isVisible());
    EXPECT_FALSE (content.samplesPathRow.isVisible());
    EXPECT_FALSE (content.irPathRow.isVisible());
    EXPECT_FALSE (content.legacyToggle.isVisible());
    EXPECT_EQ (content.presetsPathRow.pathEditor.getText(), originalPresets);

    ASSERT_TRUE (chooseFromLogoMenu (c, { "Settings" }));
    EXPECT_TRUE (window.isVisible());
    EXPECT_TRUE (window.isAlwaysOnTop());
    EXPECT_EQ (window.getName(), "Settings");

    // A chosen folder shows in the row with "/" appended; the settings keep the old one for now.
    const auto chosen = open.home.getFolder().getChildFile ("My Presets");
    chosen.createDirectory();
    dialogs.folderToChoose = chosen;
    content.presetsPathRow.browseButton.triggerClick();
    EXPECT_TRUE (runUntil ([&] { return content.presetsPathRow.currentPath == chosen.getFullPathName() + "/"; }));
    EXPECT_EQ (dialogs.folderChooserTitle, "Select new path...");
    EXPECT_EQ (content.presetsPathRow.pathEditor.getText(), chosen.getFullPathName() + "/");
    EXPECT_EQ (settings.presetsPath, originalPresets);

    // Cancel, and the title bar's close button, write nothing and keep what the controls hold.
    settingsFile.deleteFile();
    content.guiSizeToggle.setToggleState (true, juce::sendNotificationSync);
    content.cancelButton.triggerClick();
    EXPECT_TRUE (runUntil ([&] { return ! window.isVisible(); }));

    ASSERT_TRUE (chooseFromLogoMenu (c, { "Settings" }));
    EXPECT_EQ (content.presetsPathRow.currentPath, chosen.getFullPathName() + "/");
    window.closeButtonPressed();
    EXPECT_FALSE (window.isVisible());
    EXPECT_FALSE (settingsFile.exists());
    EXPECT_EQ (settings.presetsPath, originalPresets);
    EXPECT_FALSE (settings.guiSizeSaved);
    EXPECT_TRUE (dialogs.messages.empty());

    // Save stores everything the window holds, writes the file, closes and asks for a restart.
    ASSERT_TRUE (chooseFromLogoMenu (c, { "Settings" }));
    content.saveButton.triggerClick();
    EXPECT_TRUE (runUntil ([&] { return ! window.isVisible(); }));
    EXPECT_EQ (settings.presetsPath, chosen.getFullPathName() + "/");
    EXPECT_TRUE (settings.guiSizeSaved);
    ASSERT_TRUE (settingsFile.existsAsFile());
    const auto written = juce::parseXML (settingsFile);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getStringAttribute ("presetsPath"), chosen.getFullPathName() + "/");
    EXPECT_EQ (written->getStringAttribute ("guiSizeSaved"), "1");

    ASSERT_EQ (dialogs.messages.size(), 1u);
    EXPECT_EQ (dialogs.messages[0].icon, juce::MessageBoxIconType::NoIcon);
    EXPECT_EQ (dialogs.messages[0].title, "Ferrox Stomp");
    EXPECT_EQ (dialogs.messages[0].text, "Please, restart your DAW to apply the new saved settings.");

    // A dismissed folder chooser changes nothing.
    dialogs.folderToChoose = juce::File();
    content.presetsPathRow.browseButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (content.presetsPathRow.currentPath, chosen.getFullPathName() + "/");
}

TEST (SettingsWindow, HasANativeWindowOnlyWhileItIsOpen)
{
    // Every top-level window on the screen has a native peer: count them.
    const auto nativeWindows = [] { return juce::ComponentPeer::getNumPeers(); };
    const auto before = nativeWindows();

    {
        StateTestSupport::TemporaryHome home;
        FerroxAudioProcessor processor;
        auto editor = std::make_unique<FerroxAudioProcessorEditor> (processor);
        EXPECT_EQ (nativeWindows(), before) << "building the editor opens no window of its own";

        // The host puts the editor in its window.
        editor->addToDesktop (0);
        editor->setVisible (true);
        EXPECT_EQ (nativeWindows(), before + 1);

        auto& canvas = editor->getCanvas();
        EditorDialogSupport::installFakeDialogs (canvas);
        auto& window = *canvas.settingsWindow.documentWindow;
        auto& content = canvas.settingsWindow.settingsContent;

        // Opened and closed each way: one window while open, none after.
        const std::pair<const char*, std::function<void()>> closings[] = {
            { "Cancel", [&content] { content.cancelButton.triggerClick(); } },
            { "close button", [&window] { window.closeButtonPressed(); } },
            { "Save", [&content] { content.saveButton.triggerClick(); } },
        };

        for (const auto& [how, close] : closings)
        {
            ASSERT_TRUE (chooseFromLogoMenu (canvas, { "Settings" })) << how;
            EXPECT_EQ (nativeWindows(), before + 2) << how;
            EXPECT_TRUE (window.isShowing()) << how;
            EXPECT_TRUE (window.isAlwaysOnTop()) << how;

            close();
            EXPECT_TRUE (runUntil ([&] { return nativeWindows() == before + 1; })) << how;
            EXPECT_FALSE (window.isOnDesktop()) << how;
        }

        // Closing the editor with the settings open closes both.
        ASSERT_TRUE (chooseFromLogoMenu (canvas, { "Settings" }));
        EXPECT_EQ (nativeWindows(), before + 2);
        editor = nullptr;
    }

    EXPECT_EQ (nativeWindows(), before);
}
