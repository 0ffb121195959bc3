#pragma once

#include "newsfeed/KT_NewsFeedComponent.h"
#include "newsfeed/KT_NewsfeedProcessor.h"

namespace quorvia
{
    /**
        The news step of the editor's periodic refresh: hands the service's data to the bell once the fetch has
        been evaluated, and has the service mark everything read once the bell's menu has been seen.

        The two flags belong to one editor window, so every newly opened editor hands over and marks again.
    */
    void handOverNews (KT_NewsfeedProcessor& service, KT_NewsFeedComponent& bell, bool& newsLoaded, bool& newsMarkedRead);
}
