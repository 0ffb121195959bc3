#include "standalone/QuitSignalBridge.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

volatile std::sig_atomic_t QuitSignalBridge::writeEnd = -1;

QuitSignalBridge::QuitSignalBridge (std::function<void()> callback)
    : onQuitRequested (std::move (callback))
{
    if (::pipe2 (pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0)
    {
        // Without a pipe the signals keep their default action: the program still ends, as it did before.
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }

    writeEnd = pipeEnds[1];

    juce::LinuxEventLoop::registerFdCallback (pipeEnds[0], [this] (int)
    {
        drainPipe();

        if (onQuitRequested != nullptr)
            onQuitRequested();
    });

    // This replaces JUCE's own SIGINT handler, which quits without saving the plug-in's state.
    struct sigaction action {};
    action.sa_handler = handleSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction (SIGTERM, &action, &previousTerminate);
    sigaction (SIGINT, &action, &previousInterrupt);
}

QuitSignalBridge::~QuitSignalBridge()
{
    if (pipeEnds[0] < 0)
        return;

    sigaction (SIGTERM, &previousTerminate, nullptr);
    sigaction (SIGINT, &previousInterrupt, nullptr);
    writeEnd = -1;

    juce::LinuxEventLoop::unregisterFdCallback (pipeEnds[0]);
    ::close (pipeEnds[0]);
    ::close (pipeEnds[1]);
}

void QuitSignalBridge::handleSignal (int)
{
    const auto savedErrno = errno;
    const auto fd = static_cast<int> (writeEnd);

    if (fd >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (fd, &byte, 1);
    }

    errno = savedErrno;
}

void QuitSignalBridge::drainPipe()
{
    char buffer[16];

    while (::read (pipeEnds[0], buffer, sizeof (buffer)) > 0)
    {
    }
}
