#include "editor/dialogs/KT_NativeDialogs.h"

namespace quorvia
{
namespace
{
    /** JUCE's own dialogs. A file chooser lives until its callback has run, so it is kept here. */
    class JuceNativeDialogs : public KT_NativeDialogs
    {
    public:
        void chooseFileToSave (const juce::String& title, const juce::File& proposedFile,
                               const juce::String& filePatterns,
                               std::function<void (const juce::File&)> onChosen) override
        {
            launchChooser (std::make_unique<juce::FileChooser> (title, proposedFile, filePatterns, true),
                           juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                               | juce::FileBrowserComponent::warnAboutOverwriting,
                           std::move (onChosen));
        }

        void chooseFolder (const juce::String& title, std::function<void (const juce::File&)> onChosen) override
        {
            launchChooser (std::make_unique<juce::FileChooser> (title, juce::File(), juce::String(), true),
                           juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                           std::move (onChosen));
        }

        void showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                          std::function<void()> onDismissed) override
        {
            auto options = juce::MessageBoxOptions().withIconType (icon).withTitle (title).withMessage (message)
                                                    .withButton ("OK");

            juce::NativeMessageBox::showAsync (options, [onDismissed = std::move (onDismissed)] (int)
            {
                if (onDismissed != nullptr)
                    onDismissed();
            });
        }

        void askOkCancel (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                          std::function<void (bool)> onAnswered) override
        {
            // OK answers 1, Cancel or closing the box 0.
            juce::NativeMessageBox::showOkCancelBox (icon, title, message, nullptr,
                                                     juce::ModalCallbackFunction::create ([onAnswered = std::move (onAnswered)] (int result)
                                                     {
                                                         if (onAnswered != nullptr)
                                                             onAnswered (result != 0);
                                                     }));
        }

        void revealInFileBrowser (const juce::File& folder) override
        {
            folder.revealToUser();
        }

        void openInBrowser (const juce::URL& page) override
        {
            page.launchInDefaultBrowser();
        }

    private:
        void launchChooser (std::unique_ptr<juce::FileChooser> chooser, int flags,
                            std::function<void (const juce::File&)> onChosen)
        {
            fileChooser = std::move (chooser);
            fileChooser->launchAsync (flags, [onChosen = std::move (onChosen)] (const juce::FileChooser& finished)
            {
                if (onChosen != nullptr)
                    onChosen (finished.getResult());
            });
        }

        std::unique_ptr<juce::FileChooser> fileChooser;
    };
}

std::unique_ptr<KT_NativeDialogs> createJuceNativeDialogs()
{
    return std::make_unique<JuceNativeDialogs>();
}
}
