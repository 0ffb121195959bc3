// The request the news feed sends and how it reads answers, without a network: where credentials may go, which
// links count as web pages, the request address, the tag rule and the campaign suffix.

#include "newsfeed/NewsfeedRequest.h"
#include "newsfeed/NewsfeedResponse.h"
#include "newsfeed/WebAddress.h"
#include "unit/newsfeed/NewsfeedTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorvia;

TEST (NewsfeedRequest, CredentialsGoOnlyOverHttpsOrToLoopback)
{
    struct Case
    {
        const char* address;
        bool mayCarry;
    };

    const Case cases[] = {
        { "https://news.example.org/api", true },
        { "HTTPS://news.example.org/api", true },
        { "http://127.0.0.1:8080/api", true },
        { "http://127.9.8.7/api", true },
        { "http://localhost/api", true },
        { "http://[::1]:9000/api", true },
        { "http://news.example.org/api", false },
        { "http://127.0.0.1.example.org/api", false },   // a name that merely starts like a loopback address
        { "http://127.0.0.1@example.org/api", false },   // user information before the real host
        { "http://128.0.0.1/api", false },
        { "ftp://127.0.0.1/api", true },                 // loopback; the thread never asks non-web schemes anyway
        { "news.example.org/api", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        EXPECT_EQ (NewsfeedRequest::mayCarryCredentials (c.address), c.mayCarry);

        const auto headers = juce::StringArray::fromLines (NewsfeedRequest::buildHeaders (c.address, "reader:s3cret"));
        const auto expectedAuthorization = "Authorization: Basic " + juce::Base64::toBase64 (juce::String ("reader:s3cret"));

        ASSERT_GE (headers.size(), 2);
        EXPECT_EQ (headers[0], "Content-Type: application/json");
        EXPECT_EQ (headers[1], "User-Agent: Ferrox Stomp/2.2");
        EXPECT_EQ (headers.contains (expectedAuthorization), c.mayCarry);
        EXPECT_EQ (headers.size(), c.mayCarry ? 3 : 2);
    }
}

TEST (NewsfeedRequest, Base64OfTheCredentialsFollowsRfc4648)
{
    // The RFC 7617 example: "Aladdin:open sesame".
    const auto headers = NewsfeedRequest::buildHeaders ("https://example.org/", "Aladdin:open sesame");
    EXPECT_TRUE (headers.contains ("Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="));

    // Nothing to authenticate with: no Authorization header at all.
    EXPECT_FALSE (NewsfeedRequest::buildHeaders ("https://example.org/", {}).contains ("Authorization"));
}

TEST (NewsfeedRequest, AddressJoinsBaseAndPathWithOneSlash)
{
    EXPECT_EQ (NewsfeedRequest::buildAddress ({ "https://example.org", "api/news", {} }), "https://example.org/api/news");
    EXPECT_EQ (NewsfeedRequest::buildAddress ({ "https://example.org/", "api/news", {} }), "https://example.org/api/news");
    EXPECT_EQ (NewsfeedRequest::buildAddress ({ "https://example.org/v2/", "feed?product=x", {} }),
               "https://example.org/v2/feed?product=x");
}

TEST (NewsfeedRequest, OnlyHttpAndHttpsCountAsWebPages)
{
    struct Case
    {
        const char* address;
        bool isWeb;
    };

    const Case cases[] = {
        { "https://example.org/a?utm_source=x", true },
        { "http://example.org", true },
        { "  HTTP://Example.org/x", true },
        { "javascript:alert(1)?utm_source=x", false },
        { "file:///etc/passwd?utm_source=x", false },
        { "smb://server/share", false },
        { "/usr/bin/xterm?utm_source=x", false },
        { "https://?utm_source=x", false },   // no host
        { "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        EXPECT_EQ (WebAddress::isHttpOrHttps (c.address), c.isWeb);
    }
}

TEST (NewsfeedResponse, TagRuleKeepsNewsAndOurOwnAndDropsTheRest)
{
    const auto body = NewsfeedTestSupport::answerWith ({ { 1, "featured" },
                                                         { 2, "news" },
                                                         { 3, "ferrox-stomp" },
                                                         { 4, "other-plugin" },
                                                         { 5, "News" },
                                                         { 6, "" } });

    const auto items = NewsfeedResponse::parseItems (body, NewsfeedTestSupport::productTag);

    ASSERT_EQ (items.size(), 2);
    EXPECT_EQ (items[0].id, 2);
    EXPECT_EQ (items[0].title, "Item 2");
    EXPECT_FALSE (items[0].isForThisPlugin);
    EXPECT_EQ (items[1].id, 3);
    EXPECT_TRUE (items[1].isForThisPlugin);
    EXPECT_FALSE (items[0].read || items[1].read);
}

TEST (NewsfeedResponse, CampaignSuffixIsAppendedEvenAfterAnExistingQuery)
{
    const auto body = juce::String (R"([{"id": 7, "title": "T", "url": "https://example.org/page?lang=en", "tags": "news"},
                                        {"id": 8, "title": "U", "url": "https://example.org/plain", "tags": "news"}])");

    const auto items = NewsfeedResponse::parseItems (body, "ferrox-stomp");

    ASSERT_EQ (items.size(), 2);
    EXPECT_EQ (items[0].url, "https://example.org/page?lang=en?utm_source=ferrox-stomp&utm_medium=newsfeed&utm_campaign=plugin_newsfeed");
    EXPECT_EQ (items[1].url, "https://example.org/plain?utm_source=ferrox-stomp&utm_medium=newsfeed&utm_campaign=plugin_newsfeed");
}

TEST (NewsfeedResponse, OnlyAnArrayOfObjectsYieldsItems)
{
    struct Case
    {
        const char* body;
        int expectedItems;
    };

    const Case cases[] = {
        { R"({"id": 1, "tags": "news"})", 0 },                          // an object, not an array
        { R"(<html>Service unavailable</html>)", 0 },
        { R"([{"id": 1, "tags": "news"}, 42, "text", null, [1]])", 1 },  // non-objects are skipped
        { R"([{"tags": "news"}])", 1 },                                  // no id: id 0
        { R"([{"id": 1, "title": "no tags"}])", 0 },                     // no tags: dropped
        { "", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.body);
        const auto items = NewsfeedResponse::parseItems (c.body, "ferrox-stomp");
        EXPECT_EQ (items.size(), c.expectedItems);
    }

    const auto withoutId = NewsfeedResponse::parseItems (R"([{"tags": "news"}])", "ferrox-stomp");
    ASSERT_EQ (withoutId.size(), 1);
    EXPECT_EQ (withoutId[0].id, 0);
    EXPECT_TRUE (withoutId[0].title.isEmpty());
}

TEST (NewsfeedResponse, IdsOutsideTheIntegerRangeAreClampedNotWrapped)
{
    const auto items = NewsfeedResponse::parseItems (R"([{"id": 1e30, "tags": "news"}, {"id": -5e12, "tags": "news"},
                                                        {"id": "17", "tags": "news"}])", "ferrox-stomp");

    ASSERT_EQ (items.size(), 3);
    EXPECT_EQ (items[0].id, std::numeric_limits<juce::int32>::max());
    EXPECT_EQ (items[1].id, std::numeric_limits<juce::int32>::min());
    EXPECT_EQ (items[2].id, 17);
}
