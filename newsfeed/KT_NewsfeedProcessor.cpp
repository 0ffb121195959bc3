/*
 * Runs one news fetch per start and turns it into an unread count. start hands the path, tag and
 * endpoint to the thread and polls every 500 ms. Once the thread's flag is up, evaluate copies its
 * items, compares them with the shared store and sets unreadCount, hasUnread and ready.
 * markAllRead later rewrites the store all read and recounts.
 */
#include "newsfeed/KT_NewsfeedProcessor.h"

#include "newsfeed/NewsStore.h"

#include <algorithm>

namespace quorvia
{
    KT_NewsfeedProcessor::KT_NewsfeedProcessor() = default;

    KT_NewsfeedProcessor::~KT_NewsfeedProcessor()
    {
        // Stopped first so that no poll evaluates while the thread is being torn down.
        stopTimer();

        // Cancels a request in flight, so this normally returns at once; the timeout is the last resort.
        thread.stopThread (14000);
    }

    void KT_NewsfeedProcessor::start (const juce::String& storeFilePath, const juce::String& productTag,
                                      const NewsfeedEndpoint& endpoint)
    {
        if (! enabled)
            return;

        storeFile = storeFilePath;
        thread.productTag = productTag;
        thread.endpoint = endpoint;
        thread.startThread();
        startTimer (500);
    }

    void KT_NewsfeedProcessor::timerCallback()
    {
        // The acquire load pairs with the thread's release store, so the items it wrote are
        // visible here.
        if (! thread.finished.load (std::memory_order_acquire))
            return;

        evaluate();
    }

    void KT_NewsfeedProcessor::evaluate()
    {
        fetchedItems = thread.items;

        bool changed = false;

        if (! NewsStore::isStoreFile (storeFile))
        {
            // First run on this machine: everything fetched is new.
            {
                const juce::ScopedLock lock (storeLock);

                if (juce::File::isAbsolutePath (storeFile))
                    NewsStore::write (juce::File (storeFile), fetchedItems, false);
            }

            // The fresh store lists every item unread, so changed stays false and the count below
            // covers all fetched items.
            readStore();
        }
        else
        {
            readStore();

            // A changed first id or length counts as a new list: fetched ids 7,5,3 against stored
            // 5,3 differ in both.
            const auto firstFetched = fetchedItems.isEmpty() ? 0 : fetchedItems.getReference (0).id;
            const auto firstStored = storedStates.isEmpty() ? 0 : storedStates.getReference (0).id;
            changed = firstFetched != firstStored || fetchedItems.size() != storedStates.size();
        }

        // When no store exists (a relative path or a failed write), unreadCount stays 0, yet ready
        // is still raised.
        if (NewsStore::isStoreFile (storeFile))
        {
            if (changed)
            {
                // A new list: whatever the store does not know yet is unread, whatever it says about the rest.
                unreadCount = 0;

                for (const auto& item : fetchedItems)
                {
                    // In that example only 7 is unknown, so unreadCount becomes 1.
                    const auto known = std::any_of (storedStates.begin(), storedStates.end(),
                                                    [&item] (const NewsState& state) { return state.id == item.id; });

                    if (! known)
                        ++unreadCount;
                }

                hasUnread = unreadCount > 0;
            }
            else
            {
                updateUnreadCountFromStore();
            }
        }

        ready = true;
        stopTimer();
    }

    void KT_NewsfeedProcessor::readStore()
    {
        const juce::ScopedLock lock (storeLock);

        if (! NewsStore::isStoreFile (storeFile))
            return;

        // Cleared before parsing, so an unreadable store leaves no states.
        storedStates.clearQuick();
        storeDocument = NewsStore::parse (juce::File (storeFile));

        if (storeDocument != nullptr)
            storedStates = NewsStore::statesOf (*storeDocument);
    }

    void KT_NewsfeedProcessor::markAllRead()
    {
        // readStore below takes the same lock again, which a CriticalSection allows its owner.
        const juce::ScopedLock lock (storeLock);

        if (! hasUnread)
            return;

        if (juce::File::isAbsolutePath (storeFile))
            NewsStore::write (juce::File (storeFile), fetchedItems, true);

        hasUnread = false;
        // Rereads what was just written so storedStates and the count follow the file.
        readStore();

        if (NewsStore::isStoreFile (storeFile))
            updateUnreadCountFromStore();
    }

    void KT_NewsfeedProcessor::updateUnreadCountFromStore()
    {
        unreadCount = static_cast<int> (std::count_if (storedStates.begin(), storedStates.end(),
                                                       [] (const NewsState& state) { return ! state.read; }));
        hasUnread = unreadCount > 0;
    }
}
