#pragma once

// Helpers of the preset bar and dialog tests: dialogs answered by the test instead of a desktop, and popup menus
// worked through the items' own accessibility actions, so every choice travels through the menu's callback.

#include "editor/dialogs/KT_NativeDialogs.h"
#include "unit/editor/EditorTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace EditorDialogSupport
{
    /** Answers every question at once with what the test has set, and records what was asked. */
    class FakeDialogs : public quorvia::KT_NativeDialogs
    {
    public:
        struct Message
        {
            juce::MessageBoxIconType icon;
            juce::String title, text;
        };

        void chooseFileToSave (const juce::String& title, const juce::File& proposedFile, const juce::String& patterns,
                               std::function<void (const juce::File&)> onChosen) override
        {
            saveChooserTitle = title;
            proposedSaveFile = proposedFile;
            saveChooserPatterns = patterns;
            onChosen (fileToSave);
        }

        void chooseFolder (const juce::String& title, std::function<void (const juce::File&)> onChosen) override
        {
            folderChooserTitle = title;
            onChosen (folderToChoose);
        }

        void showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text,
                          std::function<void()> onDismissed) override
        {
            messages.push_back ({ icon, title, text });

            if (onDismissed != nullptr)
                onDismissed();
        }

        void askOkCancel (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text,
                          std::function<void (bool)> onAnswered) override
        {
            questions.push_back ({ icon, title, text });
            onAnswered (answerOk);
        }

        void revealInFileBrowser (const juce::File& folder) override { revealedFolders.add (folder); }
        void openInBrowser (const juce::URL& page) override { openedPages.add (page.toString (true)); }

        juce::File fileToSave, folderToChoose;
        bool answerOk = true;

        juce::String saveChooserTitle, saveChooserPatterns, folderChooserTitle;
        juce::File proposedSaveFile;
        std::vector<Message> messages, questions;
        juce::Array<juce::File> revealedFolders;
        juce::StringArray openedPages;
    };

    /** Installs a FakeDialogs in the canvas and returns it; it lives as long as the canvas. */
    inline FakeDialogs& installFakeDialogs (KT_Ferrox_Window& canvas)
    {
        auto fake = std::make_unique<FakeDialogs>();
        auto& reference = *fake;
        canvas.setDialogs (std::move (fake));
        return reference;
    }

    /** A visible item of an open popup menu below root, found by its text; nullptr when there is none. */
    inline juce::Component* findMenuItem (juce::Component& root, const juce::String& text)
    {
        for (auto* child : root.getChildren())
        {
            if (! child->isVisible())
                continue;

            if (auto* handler = child->getAccessibilityHandler())
                if (handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == text)
                    return child;

            if (auto* found = findMenuItem (*child, text))
                return found;
        }

        return nullptr;
    }

    /** Chooses an item of the open popup menu as a user would, opening the sub-menus on the way: every step
        but the last names a sub-menu. Returns false when an item never appeared. */
    inline bool chooseMenuItems (juce::Component& root, const juce::StringArray& path)
    {
        for (const auto& text : path)
        {
            if (! EditorTestSupport::runUntil ([&] { return findMenuItem (root, text) != nullptr; }))
                return false;

            auto* handler = findMenuItem (root, text)->getAccessibilityHandler();

            if (! handler->getActions().invoke (juce::AccessibilityActionType::press))
                return false;
        }

        return true;
    }

    inline bool noMenuIsOpen()
    {
        return EditorTestSupport::runUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
    }

    /** Opens a popup with open(), then chooses the path in it (see chooseMenuItems) and lets the choice's messages
        arrive; true when the path was chosen and the popup is gone. JUCE's popup polls the real pointer and may
        close itself before a synthetic press reaches it when the machine is busy (seen about once in ten runs
        under load): then nothing was chosen and no menu is open, and the popup is opened again. A choice that was
        made is never repeated. */
    template <typename Open>
    bool openAndChoose (Open&& open, juce::Component& root, const juce::StringArray& path)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            open();
            const auto chosen = chooseMenuItems (root, path);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (30);

            if (chosen)
                return noMenuIsOpen();

            if (! noMenuIsOpen())
                return false;
        }

        return false;
    }

    /** Opens a selector's popup with a click, as a user does. */
    inline void clickToOpen (juce::ComboBox& box)
    {
        const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        const auto centre = EditorTestSupport::centreOf (box);
        box.mouseDown (EditorTestSupport::mouseAt (box, centre, leftButton, 1, centre));
        box.mouseUp (EditorTestSupport::mouseAt (box, centre, {}, 1, centre));
    }
}
