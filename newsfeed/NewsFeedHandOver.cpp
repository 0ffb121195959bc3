/*
 * Copies the service's items, unread count and store states into the bell once per editor after
 * ready. Once the menu has been seen, it marks everything read and copies the new count and states
 * back.
 */
#include "newsfeed/NewsFeedHandOver.h"

namespace quorvia
{
    void handOverNews (KT_NewsfeedProcessor& service, KT_NewsFeedComponent& bell, bool& newsLoaded, bool& newsMarkedRead)
    {
        // A disabled service leaves the bell untouched.
        if (! service.enabled)
            return;

        if (service.ready && ! newsLoaded)
        {
            bell.items = service.fetchedItems;
            bell.repaint();
            bell.badge.count = service.unreadCount;
            bell.badge.repaint();
            bell.repaint();
            newsLoaded = true;
            bell.storedStates = service.storedStates;
        }

        if (bell.menuSeen && ! newsMarkedRead)
        {
            service.markAllRead();
            bell.badge.count = service.unreadCount;
            bell.badge.repaint();
            bell.repaint();
            newsMarkedRead = true;
            bell.storedStates = service.storedStates;
        }
    }
}
