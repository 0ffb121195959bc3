#pragma once

#include <csignal>
#include <functional>

/**
    Turns SIGTERM and SIGINT into a quit request on the message thread.

    A desktop logout, `systemctl stop` or `kill` sends SIGTERM, a terminal sends SIGINT; both must leave the
    Standalone the way its close button does, with the plug-in state and the audio settings saved. A signal handler
    may only do async-signal-safe work, so it writes one byte into a pipe; JUCE's Linux event loop watches the
    pipe's read end and calls the callback on the message thread, where quitting is safe.

    After the first signal the default action is back in place, so a second SIGTERM still ends a program that
    hangs while it quits.
*/
class QuitSignalBridge
{
public:
    explicit QuitSignalBridge (std::function<void()> onQuitRequested);
    ~QuitSignalBridge();

    QuitSignalBridge (const QuitSignalBridge&) = delete;
    QuitSignalBridge& operator= (const QuitSignalBridge&) = delete;

private:
    static void handleSignal (int signalNumber);
    void drainPipe();

    /** The handler gets no context, so the pipe's write end is the one piece of state it reads. */
    static volatile std::sig_atomic_t writeEnd;

    std::function<void()> onQuitRequested;
    int pipeEnds[2] { -1, -1 };
    struct sigaction previousTerminate {};
    struct sigaction previousInterrupt {};
};
