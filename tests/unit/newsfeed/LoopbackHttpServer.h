#pragma once

// A small HTTP server on 127.0.0.1 for the news feed tests: it answers every request with one prepared response
// (or never answers at all) and records what the client sent.

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace NewsfeedTestSupport
{
    class LoopbackHttpServer : private juce::Thread
    {
    public:
        /** What the client sent, as the server saw it. */
        struct ReceivedRequest
        {
            juce::String method;
            juce::String target;
            juce::StringPairArray headers;   // names compared ignoring case
        };

        LoopbackHttpServer() : juce::Thread ("Loopback HTTP server")
        {
            // Port 0: the system picks a free one.
            if (listener.createListener (0, "127.0.0.1"))
                startThread();
        }

        ~LoopbackHttpServer() override
        {
            stopThread (5000);
            listener.close();
        }

        bool isListening() const { return listener.isConnected() && listener.getBoundPort() > 0; }
        int getPort() const { return listener.getBoundPort(); }
        juce::String getBaseAddress() const { return "http://127.0.0.1:" + juce::String (getPort()); }

        /** The next answers: this status and body. */
        void respondWith (int status, const juce::String& body)
        {
            const juce::ScopedLock lock (responseLock);
            responseStatus = status;
            responseBody = body;
            neverAnswer = false;
        }

        /** The next requests are read but never answered; the connection stays open until the server goes. */
        void stopAnswering()
        {
            const juce::ScopedLock lock (responseLock);
            neverAnswer = true;
        }

        int getNumRequests() const { return numRequests.load(); }

        ReceivedRequest getLastRequest() const
        {
            const juce::ScopedLock lock (responseLock);
            return lastRequest;
        }

        /** Waits until a request has arrived, for at most the given time. */
        bool waitForRequest (int timeoutMs) const
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            while (numRequests.load() == 0 && juce::Time::getMillisecondCounter() < end)
                juce::Thread::sleep (5);

            return numRequests.load() > 0;
        }

    private:
        void run() override
        {
            while (! threadShouldExit())
            {
                if (listener.waitUntilReady (true, 50) <= 0)
                    continue;

                std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());

                if (connection != nullptr)
                    serve (*connection);
            }
        }

        void serve (juce::StreamingSocket& connection)
        {
            juce::MemoryBlock received;
            char buffer[4096];

            // Read the request head (GET has no body).
            while (! threadShouldExit() && received.toString().indexOf ("\r\n\r\n") < 0)
            {
                const auto ready = connection.waitUntilReady (true, 50);

                if (ready < 0)
                    return;

                if (ready == 0)
                    continue;

                const auto got = connection.read (buffer, (int) sizeof (buffer), false);

                if (got <= 0)
                    return;

                received.append (buffer, (size_t) got);
            }

            record (received.toString());

            juce::String head;
            juce::String body;
            bool silent = false;

            {
                const juce::ScopedLock lock (responseLock);
                silent = neverAnswer;
                body = responseBody;
                head << "HTTP/1.1 " << responseStatus << " Test\r\n"
                     << "Content-Type: application/json\r\n"
                     << "Content-Length: " << (int) body.getNumBytesAsUTF8() << "\r\n"
                     << "Connection: close\r\n\r\n";
            }

            if (silent)
            {
                while (! threadShouldExit())
                    juce::Thread::sleep (10);

                return;
            }

            const auto answer = head + body;
            const auto* bytes = answer.toRawUTF8();
            auto remaining = (int) answer.getNumBytesAsUTF8();

            const auto writeEnd = juce::Time::getMillisecondCounter() + 10000;

            while (remaining > 0 && ! threadShouldExit() && juce::Time::getMillisecondCounter() < writeEnd)
            {
                // The socket takes a long answer in pieces (and may refuse one while its buffer is full).
                if (connection.waitUntilReady (false, 100) < 0)
                    return;

                const auto sent = connection.write (bytes, remaining);

                if (sent > 0)
                {
                    bytes += sent;
                    remaining -= sent;
                }
            }

            // Let the client read everything and close its end first: closing ours while it still reads could
            // reset the connection and lose the tail of a long answer.
            const auto end = juce::Time::getMillisecondCounter() + 3000;

            while (! threadShouldExit() && juce::Time::getMillisecondCounter() < end)
            {
                const auto ready = connection.waitUntilReady (true, 50);

                if (ready < 0 || (ready > 0 && connection.read (buffer, (int) sizeof (buffer), false) <= 0))
                    break;
            }
        }

        void record (const juce::String& head)
        {
            auto lines = juce::StringArray::fromLines (head.upToFirstOccurrenceOf ("\r\n\r\n", false, false));
            ReceivedRequest request;
            const auto requestLine = juce::StringArray::fromTokens (lines[0], " ", {});
            request.method = requestLine[0];
            request.target = requestLine[1];

            for (int i = 1; i < lines.size(); ++i)
                request.headers.set (lines[i].upToFirstOccurrenceOf (":", false, false).trim(),
                                     lines[i].fromFirstOccurrenceOf (":", false, false).trim());

            {
                const juce::ScopedLock lock (responseLock);
                lastRequest = request;
            }

            ++numRequests;
        }

        juce::StreamingSocket listener;
        juce::CriticalSection responseLock;
        int responseStatus = 200;
        juce::String responseBody { "[]" };
        bool neverAnswer = false;
        ReceivedRequest lastRequest;
        std::atomic<int> numRequests { 0 };
    };
}
