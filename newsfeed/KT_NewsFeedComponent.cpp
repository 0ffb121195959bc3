#include "newsfeed/KT_NewsFeedComponent.h"

#include "editor/lookandfeel/EmbeddedTypefaces.h"
#include "newsfeed/NewsMenuIcons.h"
#include "newsfeed/WebAddress.h"

#include <algorithm>

namespace quorvia
{
    namespace
    {
        const juce::Colour readItemColour { 0xffacacac };
        const juce::Colour badgeColour { 0xffb22c2c };

        // Font Awesome 4.7: the outlined bell.
        const juce::String bellGlyph = juce::String::charToString (static_cast<juce::juce_wchar> (0xf0a2));

        std::unique_ptr<juce::Drawable> drawableOf (const juce::Image& image)
        {
            auto drawable = std::make_unique<juce::DrawableImage>();
            drawable->setImage (image);
            return drawable;
        }
    }

    KT_NewsFeedComponent::KT_NewsFeedComponent (juce::Colour colour)
        : bellColour (colour),
          openInBrowser ([] (const juce::URL& url) { url.launchInDefaultBrowser(); })
    {
        badge.setVisible (true);
        addAndMakeVisible (badge);
    }

    KT_NewsFeedComponent::~KT_NewsFeedComponent()
    {
        helpBubble = nullptr;
        stopTimer();
    }

    void KT_NewsFeedComponent::resized()
    {
        const auto side = getWidth() / 3;
        badge.setBounds (getWidth() / 2, 4, side, side);
    }

    void KT_NewsFeedComponent::paint (juce::Graphics& g)
    {
        g.setFont (makeFont (iconTypeface(), static_cast<float> (bellSize) * iconScale.x));
        g.setColour (bellColour);
        g.drawFittedText (bellGlyph, getLocalBounds(), juce::Justification::centred, 1);

        // Keyboard users need to see where the focus is; the mouse never shows this ring.
        if (hasKeyboardFocus (false))
        {
            g.setColour (bellColour.withAlpha (0.6f));
            g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (getWidth() * 0.2f), 6.0f, 2.0f);
        }
    }

    bool KT_NewsFeedComponent::keyPressed (const juce::KeyPress& key)
    {
        if (key == juce::KeyPress::returnKey || key == juce::KeyPress::spaceKey)
        {
            showNewsMenu();
            return true;
        }

        return false;
    }

    juce::String KT_NewsFeedComponent::unreadDescription() const
    {
        return badge.count > 0 ? juce::String (badge.count) + " unread" : juce::String ("No unread news");
    }

    std::unique_ptr<juce::AccessibilityHandler> KT_NewsFeedComponent::createAccessibilityHandler()
    {
        struct BellHandler : public juce::AccessibilityHandler
        {
            explicit BellHandler (KT_NewsFeedComponent& bellToUse)
                : juce::AccessibilityHandler (bellToUse, juce::AccessibilityRole::button,
                                              juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press,
                                                                                      [&bellToUse] { bellToUse.showNewsMenu(); })),
                  bell (bellToUse)
            {
            }

            juce::String getDescription() const override { return bell.unreadDescription(); }

            KT_NewsFeedComponent& bell;
        };

        return std::make_unique<BellHandler> (*this);
    }

    void KT_NewsFeedComponent::mouseEnter (const juce::MouseEvent&)
    {
        if (! helpEnabled)
            return;

        timerMode = helpBubbleDelay;
        startTimer (helpBubbleDelayMs);
    }

    void KT_NewsFeedComponent::mouseExit (const juce::MouseEvent&)
    {
        if (! helpEnabled)
            return;

        // Leaving cancels either delay: the help bubble's, and the menu's (moving into the menu is not reading).
        helpBubble = nullptr;
        stopTimer();
    }

    void KT_NewsFeedComponent::mouseDown (const juce::MouseEvent&)
    {
        showNewsMenu();
    }

    void KT_NewsFeedComponent::timerCallback()
    {
        if (timerMode == helpBubbleDelay)
        {
            if (helpEnabled)
            {
                helpBubble = std::make_unique<newsHelpPopupDisplayComponent> (*this);

                if (bubbleParent != nullptr)
                    bubbleParent->addChildComponent (*helpBubble);
                else
                    helpBubble->addToDesktop (0);

                helpBubble->setVisible (true);
                helpBubble->text = helpText;
                helpBubble->setPosition (this, 15, 10);
                helpBubble->repaint();
            }
        }
        else if (timerMode == menuSeenDelay)
        {
            menuSeen = true;
        }

        timerMode = idle;
        stopTimer();
    }

    //==============================================================================
    juce::PopupMenu KT_NewsFeedComponent::createNewsMenu() const
    {
        juce::PopupMenu menu;
        menu.setLookAndFeel (&getLookAndFeel());

        for (int i = 0; i < items.size(); ++i)
        {
            const auto& item = items.getReference (i);

            juce::PopupMenu::Item entry (item.title);
            entry.itemID = i + 1;
            entry.isEnabled = true;
            entry.isTicked = false;

            const auto* state = std::find_if (storedStates.begin(), storedStates.end(),
                                              [&item] (const NewsState& s) { return s.id == item.id; });
            const auto seen = state != storedStates.end() && state->read;

            if (seen && ! item.isForThisPlugin)
                entry.colour = readItemColour;
            else if (item.isForThisPlugin)
                entry.image = drawableOf (NewsMenuIcons::createStar (iconScale));
            else
                entry.image = drawableOf (NewsMenuIcons::createDot (iconScale));

            menu.addItem (std::move (entry));
        }

        if (items.isEmpty())
            menu.addItem (1, "No news to display", true, false);

        return menu;
    }

    void KT_NewsFeedComponent::showNewsMenu()
    {
        if (helpEnabled)
            helpBubble = nullptr;

        const auto options = juce::PopupMenu::Options()
                                 .withTargetComponent (this)
                                 .withStandardItemHeight (static_cast<int> (40.0f * iconScale.y));

        createNewsMenu().showMenuAsync (options, [safeThis = juce::Component::SafePointer<KT_NewsFeedComponent> (this)] (int result)
        {
            if (safeThis != nullptr)
                safeThis->menuItemChosen (result);
        });

        timerMode = menuSeenDelay;
        startTimer (menuSeenDelayMs);
    }

    void KT_NewsFeedComponent::menuItemChosen (int result)
    {
        if (result < 1 || result > items.size())
            return;

        // Whatever the service sent, only web pages go to the browser: never a file, a script or a program.
        const auto& address = items.getReference (result - 1).url;

        if (WebAddress::isHttpOrHttps (address) && openInBrowser != nullptr)
            openInBrowser (juce::URL (address));
    }

    //==============================================================================
    void KT_NewsFeedComponent::notificationIcon::paint (juce::Graphics& g)
    {
        if (count <= 0)
            return;

        const auto box = juce::Rectangle<int> (1, 1, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 2));
        g.setColour (badgeColour);
        g.fillRoundedRectangle (box.toFloat(), 4.0f);

        const auto textArea = juce::Rectangle<int> (3, 3, juce::jmax (0, getWidth() - 6), juce::jmax (0, getHeight() - 6));
        g.setColour (juce::Colours::white);
        g.drawFittedText (juce::String (count), textArea, juce::Justification::centred, 1);
    }

    //==============================================================================
    KT_NewsFeedComponent::newsHelpPopupDisplayComponent::newsHelpPopupDisplayComponent (KT_NewsFeedComponent& ownerToUse)
        : owner (ownerToUse)
    {
        setAlwaysOnTop (true);
        setAllowedPlacement (juce::BubbleComponent::below);
        setLookAndFeel (&owner.getLookAndFeel());
    }

    KT_NewsFeedComponent::newsHelpPopupDisplayComponent::~newsHelpPopupDisplayComponent()
    {
        setLookAndFeel (nullptr);
    }

    void KT_NewsFeedComponent::newsHelpPopupDisplayComponent::getContentSize (int& width, int& height)
    {
        width = font.getStringWidth (text) + 18;
        height = static_cast<int> (font.getHeight() * 1.6f);
    }

    void KT_NewsFeedComponent::newsHelpPopupDisplayComponent::paintContent (juce::Graphics& g, int width, int height)
    {
        g.setFont (font);
        g.setColour (owner.findColour (juce::TooltipWindow::textColourId, true));
        g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1);
    }
}
