#pragma once

#include "newsfeed/NewsItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace quorvia
{
    /**
        The bell in the editor's top bar: a bell glyph with a red badge counting the unread news, a "News" help
        bubble when the pointer rests on it, and a menu of the news items on a click. Choosing an item opens its
        page in the default browser.

        The component holds copies of the news service's data; the editor's refresh hands them over and, once
        `menuSeen` is set (the pointer stayed on the bell for two seconds after opening the menu), asks the service
        to mark everything read.
    */
    class KT_NewsFeedComponent : public juce::Component,
                                 public juce::Timer
    {
    public:
        explicit KT_NewsFeedComponent (juce::Colour bellColour);
        ~KT_NewsFeedComponent() override;

        void resized() override;
        void paint (juce::Graphics&) override;
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void timerCallback() override;

        /** Return or space opens the menu, as a click does, for keyboard users. */
        bool keyPressed (const juce::KeyPress&) override;
        void focusGained (FocusChangeType) override { repaint(); }
        void focusLost (FocusChangeType) override { repaint(); }

        /** A button to screen readers: pressing it opens the menu; its description is the unread count. */
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

        /** "3 unread" or "No unread news". */
        juce::String unreadDescription() const;

        /** Builds the news menu and shows it asynchronously; starts the two-second menu-seen delay. */
        void showNewsMenu();

        /** The menu as showNewsMenu shows it. */
        juce::PopupMenu createNewsMenu() const;

        /** Acts on a menu result: 1 .. number of items opens that item's page; anything else does nothing. */
        void menuItemChosen (int result);

        /** The red badge with the unread count; draws nothing while the count is 0 or less. */
        class notificationIcon : public juce::Component
        {
        public:
            void paint (juce::Graphics&) override;

            int count = 0;
        };

        /** The "News" help bubble; the timer of its base is never started. */
        class newsHelpPopupDisplayComponent : public juce::BubbleComponent,
                                              public juce::Timer
        {
        public:
            explicit newsHelpPopupDisplayComponent (KT_NewsFeedComponent& owner);
            ~newsHelpPopupDisplayComponent() override;

            void getContentSize (int& width, int& height) override;
            void paintContent (juce::Graphics&, int width, int height) override;
            void timerCallback() override {}

            KT_NewsFeedComponent& owner;
            juce::Font font { 24.0f };
            juce::String text;
        };

        enum TimerMode
        {
            idle = 0,
            menuSeenDelay = 1,
            helpBubbleDelay = 2
        };

        //==============================================================================
        juce::Array<NewsItem> items;
        juce::Array<NewsState> storedStates;
        juce::Colour bellColour;
        int bellSize = 12;
        juce::Point<float> iconScale { 1.0f, 1.0f };
        int timerMode = idle;
        bool menuSeen = false;
        juce::String helpText;
        bool helpEnabled = false;
        juce::Component* bubbleParent = nullptr;
        std::unique_ptr<newsHelpPopupDisplayComponent> helpBubble;
        notificationIcon badge;

        /** Opens a page in the default browser; replaceable so that tests can see what would be opened. Only
            http and https addresses ever reach it. */
        std::function<void (const juce::URL&)> openInBrowser;

        static constexpr int menuSeenDelayMs = 2000;
        static constexpr int helpBubbleDelayMs = 500;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_NewsFeedComponent)
    };
}
