#include "newsfeed/KT_NewsfeedThread.h"

#include "newsfeed/NewsfeedRequest.h"
#include "newsfeed/NewsfeedResponse.h"
#include "newsfeed/WebAddress.h"

namespace quorvia
{
    namespace
    {
        /** Longest wait for the service: to connect, and between two pieces of the answer. */
        constexpr int connectionTimeoutMs = 5000;
    }

    KT_NewsfeedThread::KT_NewsfeedThread()
        : juce::Thread ("Newsfeed Thread")
    {
        addListener (this);
    }

    KT_NewsfeedThread::~KT_NewsfeedThread()
    {
        stopThread (14000);
        removeListener (this);
    }

    void KT_NewsfeedThread::run()
    {
        while (! threadShouldExit() && ! finished.load())
        {
            fetch();

            // Exactly one attempt per start, a failed one included.
            finished.store (true, std::memory_order_release);
            wait (500);
        }
    }

    void KT_NewsfeedThread::fetch()
    {
        items.clearQuick();
        statusCode = 0;

        const auto address = NewsfeedRequest::buildAddress (endpoint);

        // Only the web is asked: never a local file or any other scheme the HTTP client might also speak.
        if (! WebAddress::isHttpOrHttps (address))
            return;

        juce::WebInputStream stream (juce::URL (address), false);
        stream.withExtraHeaders (NewsfeedRequest::buildHeaders (address, endpoint.credentials))
              .withCustomRequestCommand ("GET")
              .withConnectionTimeout (connectionTimeoutMs)
              .withNumRedirectsToFollow (0);   // a redirect could carry the credentials somewhere else

        {
            const juce::ScopedLock lock (requestLock);

            if (threadShouldExit())
                return;

            request = &stream;
        }

        juce::MemoryBlock body;
        const auto connected = stream.connect (nullptr);
        const auto complete = connected && readBody (stream, body);

        {
            const juce::ScopedLock lock (requestLock);
            request = nullptr;
        }

        if (! connected || threadShouldExit())
            return;

        statusCode = stream.getStatusCode();

        if (statusCode != 200 || ! complete)
            return;

        // Anything that is not valid UTF-8 is not JSON either. The zero padding keeps the decoder inside the block.
        const auto size = body.getSize();
        body.append ("\0\0\0\0", 4);
        const auto* text = static_cast<const char*> (body.getData());

        if (! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (size)))
            return;

        items = NewsfeedResponse::parseItems (juce::String::fromUTF8 (text, static_cast<int> (size)), productTag);
    }

    bool KT_NewsfeedThread::readBody (juce::WebInputStream& stream, juce::MemoryBlock& body)
    {
        // Read one byte past the cap, so that an answer of exactly the cap is kept and a longer one is refused.
        constexpr int chunkSize = 64 * 1024;
        juce::HeapBlock<char> chunk (chunkSize);

        while (! stream.isExhausted() && ! threadShouldExit())
        {
            const auto wanted = juce::jmin (chunkSize, NewsfeedResponse::maximumBodyBytes + 1 - static_cast<int> (body.getSize()));
            const auto got = stream.read (chunk.get(), wanted);

            if (got <= 0)
                break;

            body.append (chunk.get(), static_cast<size_t> (got));

            if (body.getSize() > static_cast<size_t> (NewsfeedResponse::maximumBodyBytes))
                return false;
        }

        return ! threadShouldExit() && ! stream.isError();
    }

    void KT_NewsfeedThread::exitSignalSent()
    {
        const juce::ScopedLock lock (requestLock);

        if (request != nullptr)
            request->cancel();
    }
}
