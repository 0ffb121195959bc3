// The logo menu: the maker's web pages, the about box, the settings window and the three editor sizes.

#include "editor/KT_Ferrox_Window.h"

#include "editor/KT_WebPages.h"

void KT_Ferrox_Window::addLogoMenuItems()
{
    auto* root = logoMenu.getRootMenu();

    root->addItem (websiteItem, "Visit Quorvia Website");
    root->addItem (manualItem, "Open Online Manual");
    root->addSeparator();

    juce::PopupMenu online;
    online.addItem (videoChannelItem, "Quorvia YouTube");
    online.addItem (facebookPageItem, "Facebook Page");
    online.addItem (facebookGroupItem, "Facebook User Group");
    online.addItem (userAreaItem, "Quorvia User Area");
    root->addSubMenu ("Quorvia Online", online);
    root->addSeparator();

    root->addItem (aboutItem, "About");
    root->addSeparator();
    root->addItem (settingsItem, "Settings");
    root->addSeparator();

    juce::PopupMenu sizes;
    sizes.addItem (smallSizeItem, "Small");
    sizes.addItem (defaultSizeItem, "Default");
    sizes.addItem (bigSizeItem, "Big");
    root->addSubMenu ("Size", sizes);
}

void KT_Ferrox_Window::performLogoMenuAction (int itemId)
{
    namespace pages = quorvia::KT_WebPages;

    const auto resizeEditor = [this] (int width, int height)
    {
        // The editor rescales the canvas and remembers its size in its own resized().
        if (auto* editor = getParentComponent())
            editor->setBounds (editor->getX(), editor->getY(), width, height);
    };

    switch (itemId)
    {
        case websiteItem:       pages::openWebPage (*dialogs, pages::homePage()); break;
        case manualItem:        pages::openWebPage (*dialogs, pages::onlineManual()); break;
        case videoChannelItem:  pages::openWebPage (*dialogs, pages::videoChannel()); break;
        case facebookPageItem:  pages::openWebPage (*dialogs, pages::facebookPage()); break;
        case facebookGroupItem: pages::openWebPage (*dialogs, pages::facebookUserGroup()); break;
        case userAreaItem:      pages::openWebPage (*dialogs, pages::userArea()); break;
        case aboutItem:         aboutBox.setVisible (true); aboutBox.toFront (false); break;
        case settingsItem:      settingsWindow.show(); break;
        case smallSizeItem:     resizeEditor (smallWidth, smallHeight); break;
        case defaultSizeItem:   resizeEditor (defaultWidth, defaultHeight); break;
        case bigSizeItem:       resizeEditor (bigWidth, bigHeight); break;
        default:                break;
    }
}
