#include "ScreenshotSession.h"

#include <cstdlib>
#include <dlfcn.h>
#include <iostream>

namespace
{
    /** Without a window manager, a plug-in's top-level windows (such as its settings window) draw X errors that
        Xlib's default handler turns into an exit. The plug-in brings its own copy of JUCE, which may put that
        default handler back, so the tool sets a quiet one on the process's X library before each step. */
    void ignoreXErrors()
    {
        using Handler = int (*) (void*, void*);
        using SetHandler = Handler (*) (Handler);

        if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
        {
            if (auto setHandler = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
                setHandler ([] (void*, void*) { return 0; });

            dlclose (x11);
        }
    }

    /** Time for the editor to take a new size and for its refresh timer to have run a few times. */
    constexpr int settleMilliseconds = 700;
}

ScreenshotSession::ScreenshotSession (juce::File bundleToLoad, juce::File folder, juce::Array<Shot> shotsToTake,
                                      std::function<void (int)> finished)
    : bundle (std::move (bundleToLoad)),
      outputFolder (std::move (folder)),
      shots (std::move (shotsToTake)),
      onFinished (std::move (finished))
{
    formats.addDefaultFormats();
}

ScreenshotSession::~ScreenshotSession()
{
    stopTimer();
    editor = nullptr;

    if (plugin != nullptr)
        plugin->releaseResources();
}

bool ScreenshotSession::start()
{
    juce::OwnedArray<juce::PluginDescription> found;

    for (auto* format : formats.getFormats())
        format->findAllTypesForFile (found, bundle.getFullPathName());

    if (found.isEmpty())
    {
        std::cerr << "No plug-in found in " << bundle.getFullPathName() << std::endl;
        return false;
    }

    juce::String error;
    plugin = formats.createPluginInstance (*found[0], 48000.0, 512, error);

    if (plugin == nullptr)
    {
        std::cerr << "Could not load the plug-in: " << error << std::endl;
        return false;
    }

    plugin->prepareToPlay (48000.0, 512);
    ignoreXErrors();
    editor.reset (plugin->createEditorIfNeeded());

    if (editor == nullptr)
    {
        std::cerr << "The plug-in opened no editor" << std::endl;
        return false;
    }

    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    outputFolder.createDirectory();
    startTimer (100);
    return true;
}

void ScreenshotSession::timerCallback()
{
    if (nextShot >= shots.size())
    {
        finish (0);
        return;
    }

    const auto& shot = shots.getReference (nextShot);

    // Every step runs on its own tick, settleMilliseconds after the one before, so that menus and windows have
    // opened or closed before the next click or the picture.
    if (! waitingForSettle)
    {
        editor->setSize (shot.width, shot.height);
        waitingForSettle = true;
        nextClick = 0;
        nextClosingClick = 0;
        captured = false;
        startTimer (settleMilliseconds);
        return;
    }

    if (nextClick < shot.clicksBefore.size())
    {
        if (! click (shot.clicksBefore[nextClick++]))
            finish (1);

        return;
    }

    if (! captured)
    {
        // The editor keeps its 700 : 540 shape, so the smallest size a host can ask for comes out 467 x 360.
        if (std::abs (editor->getWidth() - shot.width) > 1 || std::abs (editor->getHeight() - shot.height) > 1)
        {
            std::cerr << "The editor refused " << shot.width << " x " << shot.height << " and stayed at "
                      << editor->getWidth() << " x " << editor->getHeight() << std::endl;
            finish (1);
            return;
        }

        if (! capture (shot))
        {
            finish (1);
            return;
        }

        captured = true;

        if (! shot.clicksAfter.empty())
            return;
    }

    if (nextClosingClick < shot.clicksAfter.size())
    {
        if (! click (shot.clicksAfter[nextClosingClick++]))
            finish (1);

        return;
    }

    waitingForSettle = false;
    ++nextShot;
    startTimer (100);
}

bool ScreenshotSession::click (const Click& point)
{
    ignoreXErrors();

    const auto scale = (double) editor->getWidth() / 1400.0;
    const auto screen = editor->getScreenPosition()
                        + juce::Point<int> (juce::roundToInt (point.canvasX * scale), juce::roundToInt (point.canvasY * scale));

    // A menu takes an entry only once the pointer has rested on it, as a hand would; so the pointer moves first.
    juce::StringArray command { "xdotool", "mousemove", juce::String (screen.x), juce::String (screen.y), "sleep", "0.4" };

    if (point.press)
        command.addArray (juce::StringArray { "click", "1" });

    return run (command);
}

bool ScreenshotSession::run (const juce::StringArray& command)
{
    juce::ChildProcess process;

    if (process.start (command) && process.waitForProcessToFinish (30000) && process.getExitCode() == 0)
        return true;

    std::cerr << command.joinIntoString (" ") << " failed: " << process.readAllProcessOutput() << std::endl;
    return false;
}

bool ScreenshotSession::capture (const Shot& shot)
{
    const auto target = outputFolder.getChildFile (shot.fileName);
    const auto area = editor->getScreenBounds();
    const auto geometry = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight())
                          + "+" + juce::String (area.getX()) + "+" + juce::String (area.getY());

    juce::ChildProcess import;
    const juce::StringArray command { "import", "-window", "root", "-crop", geometry, "+repage",
                                      target.getFullPathName() };

    if (! import.start (command) || ! import.waitForProcessToFinish (30000) || import.getExitCode() != 0)
    {
        std::cerr << "import failed for " << target.getFullPathName() << ": " << import.readAllProcessOutput()
                  << std::endl;
        return false;
    }

    std::cout << "Saved " << target.getFullPathName() << " (" << geometry << ")" << std::endl;
    return true;
}

void ScreenshotSession::finish (int exitCode)
{
    stopTimer();

    if (onFinished != nullptr)
        onFinished (exitCode);
}
