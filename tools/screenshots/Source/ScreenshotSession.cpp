#include "ScreenshotSession.h"

#include <cstdlib>
#include <iostream>

namespace
{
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

    if (! waitingForSettle)
    {
        editor->setSize (shot.width, shot.height);
        waitingForSettle = true;
        nextClick = 0;
        startTimer (settleMilliseconds);
        return;
    }

    // One click per timer tick, each given time to open its menu or window.
    if (nextClick < shot.clicksBefore.size())
    {
        if (! click (shot.clicksBefore[nextClick++]))
            finish (1);

        return;
    }

    waitingForSettle = false;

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

    for (const auto& point : shot.clicksAfter)
    {
        if (! click (point))
        {
            finish (1);
            return;
        }

        juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMilliseconds);
    }

    ++nextShot;
    startTimer (100);
}

bool ScreenshotSession::click (const Click& point)
{
    const auto scale = (double) editor->getWidth() / 1400.0;
    const auto screen = editor->getScreenPosition()
                        + juce::Point<int> (juce::roundToInt (point.canvasX * scale), juce::roundToInt (point.canvasY * scale));

    return run ({ "xdotool", "mousemove", juce::String (screen.x), juce::String (screen.y), "click", "1" });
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
