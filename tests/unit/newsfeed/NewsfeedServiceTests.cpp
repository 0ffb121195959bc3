// The news feed service against a real HTTP server on the loopback interface: what it asks, how it counts unread
// items against the local store, how it fails, and that it never holds up the plug-in.

#include "newsfeed/NewsfeedResponse.h"
#include "unit/newsfeed/NewsfeedTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace NewsfeedTestSupport;
using Entries = std::vector<std::pair<int, bool>>;

TEST (NewsfeedService, FirstRunWritesEveryAcceptedItemUnread)
{
    NewsfeedFixture fixture;
    ASSERT_TRUE (fixture.server.isListening());
    fixture.server.respondWith (200, answerWith ({ { 30, "news" }, { 20, "featured" }, { 10, "ferrox-stomp" }, { 5, "news" } }));

    const auto service = fixture.runService();

    ASSERT_TRUE (service->ready);
    EXPECT_EQ (service->fetchedItems.size(), 3);
    EXPECT_EQ (service->unreadCount, 3);
    EXPECT_TRUE (service->hasUnread);
    EXPECT_EQ (readStoreEntries (fixture.getStoreFile()), (Entries { { 30, false }, { 10, false }, { 5, false } }));

    // The store marks our own item, in JUCE's text format.
    const auto text = fixture.getStoreFile().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_TRUE (text.contains ("newsID=\"10\" newsRead=\"0\" isForThisPlugin=\"1\""));
}

TEST (NewsfeedService, UnreadCountComparesTheListWithTheStore)
{
    struct Case
    {
        const char* name;
        Entries store;
        int expectedUnread;
    };

    // Served: 3, 2, 1 (all "news").
    const Case cases[] = {
        // Same head and length: the store's own unread flags count.
        { "same list", { { 3, true }, { 2, false }, { 1, true } }, 1 },
        { "same list, all read", { { 3, true }, { 2, true }, { 1, true } }, 0 },
        // A new head item: the ids the store does not know, whatever it says about the others.
        { "one new at the head", { { 2, false }, { 1, false } }, 1 },
        { "two new", { { 1, true } }, 2 },
        // Same length but another head: a changed list.
        { "another head", { { 9, true }, { 2, true }, { 1, true } }, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        NewsfeedFixture fixture;
        fixture.server.respondWith (200, answerWith ({ { 3, "news" }, { 2, "news" }, { 1, "news" } }));

        juce::XmlElement root ("NEWSFEED");

        for (const auto& [id, read] : c.store)
        {
            auto* element = root.createNewChildElement ("NEWS_ITEM");
            element->setAttribute ("newsID", id);
            element->setAttribute ("newsRead", read ? 1 : 0);
        }

        ASSERT_TRUE (root.writeTo (fixture.getStoreFile()));

        const auto service = fixture.runService();

        ASSERT_TRUE (service->ready);
        EXPECT_EQ (service->unreadCount, c.expectedUnread);
        EXPECT_EQ (service->hasUnread, c.expectedUnread > 0);

        // Evaluation reads the store but leaves it as it was.
        EXPECT_EQ (readStoreEntries (fixture.getStoreFile()), c.store);
    }
}

TEST (NewsfeedService, MarkAllReadRewritesTheStoreWithTheServedList)
{
    NewsfeedFixture fixture;
    fixture.server.respondWith (200, answerWith ({ { 3, "news" }, { 2, "ferrox-stomp" } }));
    writeStore (fixture.getStoreFile(), { { 2, false }, { 99, false } });   // 99 is no longer served

    const auto service = fixture.runService();
    ASSERT_TRUE (service->ready);
    ASSERT_EQ (service->unreadCount, 1);

    service->markAllRead();

    EXPECT_EQ (service->unreadCount, 0);
    EXPECT_FALSE (service->hasUnread);
    EXPECT_EQ (readStoreEntries (fixture.getStoreFile()), (Entries { { 3, true }, { 2, true } }));
    EXPECT_TRUE (fixture.getStoreFile().loadFileAsString().contains ("newsID=\"2\" newsRead=\"1\" isForThisPlugin=\"1\""));
    EXPECT_EQ (service->storedStates.size(), 2);

    // Nothing unread any more: a second call leaves the file alone.
    const auto modified = fixture.getStoreFile().getLastModificationTime();
    fixture.getStoreFile().setLastModificationTime (modified - juce::RelativeTime::hours (1));
    service->markAllRead();
    EXPECT_EQ (fixture.getStoreFile().getLastModificationTime(), modified - juce::RelativeTime::hours (1));
}

TEST (NewsfeedService, TheServerSeesOneGetWithOurHeaders)
{
    NewsfeedFixture fixture;
    fixture.server.respondWith (200, "[]");

    const auto service = fixture.runService ("reader:s3cret");
    ASSERT_TRUE (service->ready);
    ASSERT_EQ (fixture.server.getNumRequests(), 1);

    const auto request = fixture.server.getLastRequest();
    EXPECT_EQ (request.method, "GET");
    EXPECT_EQ (request.target, "/api/news");
    EXPECT_EQ (request.headers["Content-Type"], "application/json");
    EXPECT_EQ (request.headers["User-Agent"], "Ferrox Stomp/2.2");
    // Loopback: the credentials may go, as Basic authentication.
    EXPECT_EQ (request.headers["Authorization"], "Basic " + juce::Base64::toBase64 (juce::String ("reader:s3cret")));
}

TEST (NewsfeedService, FailedOrUnusableAnswersYieldNoItems)
{
    struct Case
    {
        const char* name;
        int status;
        juce::String body;
        int expectedItems;
    };

    const auto oneItem = answerWith ({ { 1, "news" } });

    // A valid array padded with white space to an exact length.
    const auto paddedTo = [&oneItem] (int length) { return oneItem + juce::String::repeatedString (" ", length - oneItem.length()); };

    const Case cases[] = {
        { "200 with items", 200, oneItem, 1 },
        { "404", 404, oneItem, 0 },
        { "500", 500, oneItem, 0 },
        { "not JSON", 200, "<html>maintenance</html>", 0 },
        { "a JSON object", 200, R"({"id": 1, "tags": "news"})", 0 },
        { "exactly the cap", 200, paddedTo (quorvia::NewsfeedResponse::maximumBodyBytes), 1 },
        { "one byte over the cap", 200, paddedTo (quorvia::NewsfeedResponse::maximumBodyBytes + 1), 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        NewsfeedFixture fixture;
        fixture.server.respondWith (c.status, c.body);

        const auto service = fixture.runService();

        ASSERT_TRUE (service->ready);
        EXPECT_EQ (service->fetchedItems.size(), c.expectedItems);
        EXPECT_EQ (service->unreadCount, c.expectedItems);

        // A failure still leaves a (possibly empty) store behind, as a first run does.
        EXPECT_EQ ((int) readStoreEntries (fixture.getStoreFile()).size(), c.expectedItems);
        EXPECT_TRUE (fixture.getStoreFile().existsAsFile());
    }
}

TEST (NewsfeedService, NoServiceAtAllEndsQuietlyWithAnEmptyList)
{
    NewsfeedFixture fixture;

    // A port that was free a moment ago and that nobody listens on now.
    juce::StreamingSocket probe;
    ASSERT_TRUE (probe.createListener (0, "127.0.0.1"));
    const auto port = probe.getBoundPort();
    probe.close();

    auto service = std::make_unique<quorvia::KT_NewsfeedProcessor>();
    service->start (fixture.getStoreFile().getFullPathName(), productTag,
                    { "http://127.0.0.1:" + juce::String (port), "api/news", {} });

    ASSERT_TRUE (runMessageLoopUntil ([&service] { return service->ready; }, 8000));
    EXPECT_TRUE (service->fetchedItems.isEmpty());
    EXPECT_EQ (service->unreadCount, 0);
    EXPECT_FALSE (service->hasUnread);
}

TEST (NewsfeedService, AServerThatNeverAnswersIsGivenUpAfterTheTimeout)
{
    NewsfeedFixture fixture;
    fixture.server.stopAnswering();

    const auto service = fixture.startService();

    // The request waits at most about five seconds for the answer, then the evaluation finds nothing.
    ASSERT_TRUE (fixture.server.waitForRequest (5000));
    EXPECT_TRUE (runMessageLoopUntil ([&service] { return service->ready; }, 12000));
    EXPECT_TRUE (service->fetchedItems.isEmpty());
    EXPECT_TRUE (service->getThread().waitForThreadToExit (2000));
}

TEST (NewsfeedService, ClosingThePlugInDuringAHangingRequestDoesNotWait)
{
    NewsfeedFixture fixture;
    fixture.server.stopAnswering();

    auto service = fixture.startService();
    ASSERT_TRUE (fixture.server.waitForRequest (5000));
    ASSERT_TRUE (service->getThread().isThreadRunning());

    // The destructor cancels the request in flight instead of sitting out the timeout (or the 14 s stop).
    const auto before = juce::Time::getMillisecondCounter();
    service = nullptr;
    const auto elapsed = juce::Time::getMillisecondCounter() - before;

    EXPECT_LT (elapsed, 2000u);
}

TEST (NewsfeedService, ADisabledFeedNeverAsksAndNeverTouchesTheStore)
{
    NewsfeedFixture fixture;
    fixture.server.respondWith (200, answerWith ({ { 1, "news" } }));

    quorvia::KT_NewsfeedProcessor service;
    service.enabled = false;
    service.start (fixture.getStoreFile().getFullPathName(), productTag, fixture.endpoint());

    runMessageLoopUntil ([] { return false; }, 1500);

    EXPECT_FALSE (service.ready);
    EXPECT_FALSE (service.isTimerRunning());
    EXPECT_FALSE (service.getThread().isThreadRunning());
    EXPECT_EQ (fixture.server.getNumRequests(), 0);
    EXPECT_FALSE (fixture.getStoreFile().exists());
    EXPECT_TRUE (service.storeFile.isEmpty());
}

TEST (NewsfeedService, AStoreThatIsNotXmlCountsAsKnowingNothing)
{
    NewsfeedFixture fixture;
    fixture.server.respondWith (200, answerWith ({ { 2, "news" }, { 1, "news" } }));
    ASSERT_TRUE (fixture.getStoreFile().replaceWithText ("this is not <xml"));

    const auto service = fixture.runService();

    ASSERT_TRUE (service->ready);
    EXPECT_TRUE (service->storedStates.isEmpty());
    EXPECT_EQ (service->unreadCount, 2);

    // Marking read replaces the broken store with a good one.
    service->markAllRead();
    EXPECT_EQ (readStoreEntries (fixture.getStoreFile()), (Entries { { 2, true }, { 1, true } }));
    EXPECT_EQ (service->unreadCount, 0);
}

TEST (NewsfeedService, AStoreThatCannotBeWrittenLeavesTheCountsAlone)
{
    NewsfeedFixture fixture;
    fixture.server.respondWith (200, answerWith ({ { 1, "news" } }));

    auto service = std::make_unique<quorvia::KT_NewsfeedProcessor>();
    const auto missingFolder = fixture.folder.getChildFile ("missing").getChildFile (quorvia::NewsStore::fileName);
    service->start (missingFolder.getFullPathName(), productTag, fixture.endpoint());

    ASSERT_TRUE (runMessageLoopUntil ([&service] { return service->ready; }, 8000));
    EXPECT_EQ (service->fetchedItems.size(), 1);
    EXPECT_EQ (service->unreadCount, 0);
    EXPECT_FALSE (service->hasUnread);
    EXPECT_FALSE (missingFolder.exists());
}

TEST (NewsfeedService, TwoInstancesShareOneStore)
{
    NewsfeedFixture fixture;
    fixture.server.respondWith (200, answerWith ({ { 2, "news" }, { 1, "news" } }));

    const auto first = fixture.runService();
    const auto second = fixture.runService();

    ASSERT_TRUE (first->ready && second->ready);
    EXPECT_EQ (first->unreadCount, 2);
    EXPECT_EQ (second->unreadCount, 2);   // the first wrote the store unread; the second reads the same list

    // One instance's editor marks everything read; the next instance sees that.
    first->markAllRead();
    const auto third = fixture.runService();
    EXPECT_EQ (third->unreadCount, 0);

    // The second instance still believes in unread items and marks them again: harmless, same result.
    second->markAllRead();
    EXPECT_EQ (readStoreEntries (fixture.getStoreFile()), (Entries { { 2, true }, { 1, true } }));
}

TEST (NewsStore, WritersInParallelNeverLeaveAHalfWrittenStore)
{
    // Instances in several hosts may write the shared store at the same moment. A reader must always find a
    // whole list (the old or the new one), never a truncated file.
    NewsfeedFixture fixture;
    const auto file = fixture.getStoreFile();

    juce::Array<quorvia::NewsItem> shortList, longList;

    for (int id = 1; id <= 150; ++id)
    {
        quorvia::NewsItem item;
        item.id = id;
        longList.add (item);

        if (id <= 3)
            shortList.add (item);
    }

    ASSERT_TRUE (quorvia::NewsStore::write (file, shortList, false));

    std::atomic<bool> stop { false };
    const auto writer = [&] (const juce::Array<quorvia::NewsItem>& items, bool read)
    {
        while (! stop.load())
            quorvia::NewsStore::write (file, items, read);
    };

    std::thread a (writer, std::cref (shortList), false);
    std::thread b (writer, std::cref (longList), true);

    int incomplete = 0;

    for (int i = 0; i < 300; ++i)
    {
        const auto size = readStoreEntries (file).size();

        if (size != (size_t) shortList.size() && size != (size_t) longList.size())
            ++incomplete;
    }

    stop = true;
    a.join();
    b.join();

    EXPECT_EQ (incomplete, 0);
}
