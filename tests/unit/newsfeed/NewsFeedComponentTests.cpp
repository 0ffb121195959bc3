// The bell: its badge, its menu, which links it opens, the help bubble, the two-second menu-seen rule, and the
// refresh's hand-over between the service and the bell.

#include "editor/lookandfeel/PluginLookAndFeel.h"
#include "newsfeed/KT_NewsFeedComponent.h"
#include "newsfeed/NewsFeedHandOver.h"
#include "newsfeed/NewsMenuIcons.h"
#include "unit/newsfeed/NewsfeedTestSupport.h"

#include <gtest/gtest.h>

using namespace NewsfeedTestSupport;
using quorvia::KT_NewsFeedComponent;

namespace
{
    quorvia::NewsItem makeItem (int id, const juce::String& title, bool forThisPlugin, const juce::String& url = {})
    {
        quorvia::NewsItem item;
        item.id = id;
        item.title = title;
        item.url = url.isNotEmpty() ? url : "https://example.org/" + juce::String (id) + "?utm_source=x";
        item.isForThisPlugin = forThisPlugin;
        return item;
    }

    /** A bell as the canvas sets it up, inside a parent window on the desktop. */
    struct BellOnScreen
    {
        BellOnScreen()
        {
            // The window look opens menus inside the editor, as the canvas does.
            parent.setLookAndFeel (&look);
            parent.setSize (400, 300);
            parent.addAndMakeVisible (bell);
            bell.setBounds (300, 0, 80, 80);
            bell.bellSize = 24;
            bell.helpText = "News";
            bell.helpEnabled = true;
            bell.bubbleParent = &parent;
            parent.addToDesktop (0);
            parent.setVisible (true);
        }

        ~BellOnScreen()
        {
            juce::PopupMenu::dismissAllActiveMenus();
            runMessageLoopUntil ([] { return false; }, 50);
            parent.setLookAndFeel (nullptr);
        }

        pluginLookAndFeel look;
        juce::Component parent;
        KT_NewsFeedComponent bell { juce::Colour (0xfff0e9de) };
    };
}

TEST (NewsFeedComponent, BadgeShowsTheCountInARedBoxAndNothingAtZero)
{
    KT_NewsFeedComponent bell (juce::Colours::white);
    bell.setBounds (0, 0, 80, 80);
    EXPECT_EQ (bell.badge.getBounds(), juce::Rectangle<int> (40, 4, 26, 26));

    const auto render = [&bell] (int count)
    {
        bell.badge.count = count;
        return bell.badge.createComponentSnapshot (bell.badge.getLocalBounds(), false);
    };

    const auto countPixels = [] (const juce::Image& image, auto predicate)
    {
        int n = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += predicate (image.getPixelAt (x, y)) ? 1 : 0;

        return n;
    };

    const auto isBadgeRed = [] (juce::Colour c) { return c == juce::Colour (0xffb22c2c); };
    const auto isWhite = [] (juce::Colour c) { return c.getAlpha() == 0xff && c.getRed() > 240 && c.getGreen() > 240 && c.getBlue() > 240; };

    const auto twelve = render (12);
    EXPECT_GT (countPixels (twelve, isBadgeRed), 26 * 26 / 3);
    EXPECT_GT (countPixels (twelve, isWhite), 10);
    EXPECT_EQ (twelve.getPixelAt (0, 13).getAlpha(), 0);   // the one-pixel margin around the box
    EXPECT_EQ (twelve.getPixelAt (13, 13).getAlpha(), 0xff);

    // The digits sit in the middle: the white of "12" is spread left and right of the centre.
    int whiteLeft = 0, whiteRight = 0;

    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 26; ++x)
            if (isWhite (twelve.getPixelAt (x, y)))
                (x < 13 ? whiteLeft : whiteRight)++;

    EXPECT_GT (whiteLeft, 0);
    EXPECT_GT (whiteRight, 0);

    for (const auto count : { 0, -3 })
        EXPECT_EQ (countPixels (render (count), [] (juce::Colour c) { return c.getAlpha() != 0; }), 0);
}

TEST (NewsFeedComponent, MenuListsStarsDotsAndGreyReadItems)
{
    KT_NewsFeedComponent bell (juce::Colours::white);
    bell.items = { makeItem (4, "Our unread", true), makeItem (3, "General unread", false),
                   makeItem (2, "General read", false), makeItem (1, "Our read", true),
                   makeItem (9, "Not in store", false) };
    using State = quorvia::NewsState;
    bell.storedStates = juce::Array<State> { State { 4, false, true }, State { 3, false, false },
                                             State { 2, true, false }, State { 1, true, true } };

    struct Expected
    {
        const char* text;
        int id;
        bool grey;
        int iconWidth;   // 15 star, 8 dot, 0 none
    };

    const Expected expected[] = {
        { "Our unread", 1, false, 15 },
        { "General unread", 2, false, 8 },
        { "General read", 3, true, 0 },
        { "Our read", 4, false, 15 },      // our own news keep their star
        { "Not in store", 5, false, 8 },
    };

    auto menu = bell.createNewsMenu();
    juce::PopupMenu::MenuItemIterator iterator (menu);

    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.text);
        ASSERT_TRUE (iterator.next());
        const auto& item = iterator.getItem();

        EXPECT_EQ (item.text, e.text);
        EXPECT_EQ (item.itemID, e.id);
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
        EXPECT_EQ (item.colour == juce::Colour (0xffacacac), e.grey);

        if (e.iconWidth == 0)
        {
            EXPECT_EQ (item.image, nullptr);
        }
        else
        {
            ASSERT_NE (item.image, nullptr);
            EXPECT_EQ (item.image->getDrawableBounds().getWidth(), (float) e.iconWidth);
        }
    }

    EXPECT_FALSE (iterator.next());

    // No items: a single placeholder.
    bell.items.clear();
    auto empty = bell.createNewsMenu();
    juce::PopupMenu::MenuItemIterator emptyIterator (empty);
    ASSERT_TRUE (emptyIterator.next());
    EXPECT_EQ (emptyIterator.getItem().text, "No news to display");
    EXPECT_EQ (emptyIterator.getItem().itemID, 1);
    EXPECT_FALSE (emptyIterator.next());
}

TEST (NewsFeedComponent, MenuIconsHaveTheirColoursAndShapes)
{
    const auto star = quorvia::NewsMenuIcons::createStar ({ 1.0f, 1.0f });
    ASSERT_EQ (star.getBounds(), juce::Rectangle<int> (0, 0, 15, 15));
    EXPECT_EQ (star.getPixelAt (7, 7), juce::Colour (0xffc8c842));   // filled centre
    EXPECT_EQ (star.getPixelAt (0, 0).getAlpha(), 0);                // clear corners
    EXPECT_EQ (star.getPixelAt (14, 14).getAlpha(), 0);
    EXPECT_GT (star.getPixelAt (7, 1).getAlpha(), 0);                // the top point, upwards
    EXPECT_EQ (star.getPixelAt (7, 13).getAlpha(), 0);               // and no point straight down

    const auto dot = quorvia::NewsMenuIcons::createDot ({ 2.0f, 2.0f });
    ASSERT_EQ (dot.getBounds(), juce::Rectangle<int> (0, 0, 16, 16));
    EXPECT_EQ (dot.getPixelAt (8, 8), juce::Colour (0xff42a2c8));
    EXPECT_LT (dot.getPixelAt (0, 0).getAlpha(), 0x40);
}

TEST (NewsFeedComponent, ChoosingAnEntryOpensOnlyThatItemsWebPage)
{
    KT_NewsFeedComponent bell (juce::Colours::white);
    bell.items = { makeItem (1, "First", false), makeItem (2, "Second", false),
                   makeItem (3, "Script", false, "javascript:alert(1)?utm_source=x"),
                   makeItem (4, "File", false, "file:///etc/passwd?utm_source=x") };

    juce::StringArray opened;
    bell.openInBrowser = [&opened] (const juce::URL& url) { opened.add (url.toString (true)); };

    for (const auto result : { 2, 0, 3, 4, 5, -1 })
        bell.menuItemChosen (result);

    EXPECT_EQ (opened, juce::StringArray ("https://example.org/2?utm_source=x"));

    // The placeholder of an empty menu has id 1 but no item behind it.
    bell.items.clear();
    bell.menuItemChosen (1);
    EXPECT_EQ (opened.size(), 1);
}

TEST (NewsFeedComponent, MenuCountsAsSeenAfterTwoSecondsOnTheBell)
{
    BellOnScreen screen;
    auto& bell = screen.bell;

    // A click opens the menu (inside the parent) and starts the two-second delay.
    bell.mouseDown (mouseEventOn (bell));
    bell.mouseUp (mouseEventOn (bell));
    EXPECT_TRUE (bell.isTimerRunning());
    EXPECT_EQ (bell.getTimerInterval(), 2000);
    EXPECT_EQ (bell.timerMode, KT_NewsFeedComponent::menuSeenDelay);
    EXPECT_TRUE (menuOpensInside (screen.parent));
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());

    // Leaving the bell before the delay ends (into the menu, say) cancels it.
    bell.mouseExit (mouseEventOn (bell));
    EXPECT_FALSE (bell.isTimerRunning());
    EXPECT_FALSE (bell.menuSeen);

    // A later click followed by two seconds on the bell: seen.
    bell.mouseDown (mouseEventOn (bell));
    bell.timerCallback();   // the two seconds are up
    EXPECT_TRUE (bell.menuSeen);
    EXPECT_FALSE (bell.isTimerRunning());
    EXPECT_EQ (bell.timerMode, KT_NewsFeedComponent::idle);
}

TEST (NewsFeedComponent, KeyboardAndScreenReadersOpenTheMenuToo)
{
    BellOnScreen screen;
    auto& bell = screen.bell;
    bell.badge.count = 3;

    const auto closeMenu = []
    {
        const bool wasOpen = juce::PopupMenu::dismissAllActiveMenus();
        runMessageLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 2000);
        return wasOpen;
    };

    auto* handler = bell.getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::button);
    EXPECT_EQ (handler->getDescription(), "3 unread");

    // Return and space open the menu as a click does; other keys are left to the window.
    EXPECT_FALSE (bell.keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (closeMenu());
    EXPECT_TRUE (bell.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (menuOpensInside (screen.parent));
    EXPECT_EQ (bell.timerMode, KT_NewsFeedComponent::menuSeenDelay);
    EXPECT_TRUE (closeMenu());

    EXPECT_TRUE (bell.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (menuOpensInside (screen.parent));
    EXPECT_TRUE (closeMenu());

    // A screen reader's press action.
    EXPECT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::press));
    EXPECT_TRUE (menuOpensInside (screen.parent));
    EXPECT_TRUE (closeMenu());

    bell.badge.count = 0;
    EXPECT_EQ (handler->getDescription(), "No unread news");
}

TEST (NewsFeedComponent, RestingOnTheBellShowsTheNewsBubbleBelowIt)
{
    BellOnScreen screen;
    auto& bell = screen.bell;

    bell.mouseEnter (mouseEventOn (bell));
    EXPECT_EQ (bell.getTimerInterval(), 500);
    EXPECT_EQ (bell.timerMode, KT_NewsFeedComponent::helpBubbleDelay);
    EXPECT_EQ (bell.helpBubble, nullptr);

    bell.timerCallback();   // half a second later

    ASSERT_NE (bell.helpBubble, nullptr);
    EXPECT_EQ (bell.helpBubble->text, "News");
    EXPECT_EQ (bell.helpBubble->getParentComponent(), &screen.parent);
    EXPECT_TRUE (bell.helpBubble->isVisible());
    EXPECT_GT (bell.helpBubble->getBounds().getCentreY(), bell.getBottom());   // below the bell
    EXPECT_TRUE (bell.helpBubble->getBounds().getHorizontalRange().intersects (bell.getBounds().getHorizontalRange()));
    EXPECT_FALSE (bell.isTimerRunning());
    EXPECT_FALSE (bell.menuSeen);   // resting without a click is not reading

    bell.mouseExit (mouseEventOn (bell));
    EXPECT_EQ (bell.helpBubble, nullptr);

    // Without help enabled, hovering does nothing.
    bell.helpEnabled = false;
    bell.mouseEnter (mouseEventOn (bell));
    EXPECT_FALSE (bell.isTimerRunning());
}

TEST (NewsFeedHandOver, BadgeShowsUnreadUntilTheMenuWasSeenThenTheStoreIsRead)
{
    NewsfeedFixture fixture;
    fixture.server.respondWith (200, answerWith ({ { 3, "news" }, { 2, "ferrox-stomp" }, { 1, "news" } }));
    const auto service = fixture.startService();

    KT_NewsFeedComponent bell (juce::Colours::white);
    bool newsLoaded = false, newsMarkedRead = false;

    // Before the service is ready the refresh hands over nothing.
    quorvia::handOverNews (*service, bell, newsLoaded, newsMarkedRead);
    EXPECT_FALSE (newsLoaded);
    EXPECT_EQ (bell.badge.count, 0);

    ASSERT_TRUE (runMessageLoopUntil ([&service] { return service->ready; }, 10000));
    quorvia::handOverNews (*service, bell, newsLoaded, newsMarkedRead);

    EXPECT_TRUE (newsLoaded);
    EXPECT_EQ (bell.badge.count, 3);
    EXPECT_EQ (bell.items.size(), 3);
    EXPECT_EQ (bell.storedStates.size(), 3);

    // Ticks without a seen menu change nothing.
    quorvia::handOverNews (*service, bell, newsLoaded, newsMarkedRead);
    EXPECT_FALSE (newsMarkedRead);
    EXPECT_EQ (readStoreEntries (fixture.getStoreFile()), (std::vector<std::pair<int, bool>> { { 3, false }, { 2, false }, { 1, false } }));

    bell.menuSeen = true;
    quorvia::handOverNews (*service, bell, newsLoaded, newsMarkedRead);

    EXPECT_TRUE (newsMarkedRead);
    EXPECT_EQ (bell.badge.count, 0);
    EXPECT_EQ (readStoreEntries (fixture.getStoreFile()), (std::vector<std::pair<int, bool>> { { 3, true }, { 2, true }, { 1, true } }));

    // From now on the menu shows the general items grey; ours keeps its star.
    auto menu = bell.createNewsMenu();
    juce::PopupMenu::MenuItemIterator iterator (menu);
    std::vector<bool> grey;

    while (iterator.next())
        grey.push_back (iterator.getItem().colour == juce::Colour (0xffacacac));

    EXPECT_EQ (grey, (std::vector<bool> { true, false, true }));
}
