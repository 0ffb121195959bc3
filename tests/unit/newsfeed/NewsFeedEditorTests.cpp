// A whole plug-in instance with its editor and the news feed: pointed at a local server it shows the unread badge
// and the menu and marks the items read after the menu was seen; switched off it hides the bell and stays
// silent; without any network it opens, runs and closes without delay.

#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "unit/newsfeed/NewsfeedTestSupport.h"
#include "unit/state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace NewsfeedTestSupport;

namespace
{
    /** Writes the settings file a new instance will read, with the news feed's address and switch. */
    void writeSettings (const juce::String& newsfeedUrl, const juce::String& credentials, bool newsfeedDisabled)
    {
        KT_PluginSettings settings;
        settings.loadSettings();
        settings.newsfeedUrl = newsfeedUrl;
        settings.newsfeedPath = "api/news";
        settings.newsfeedCredentials = credentials;
        settings.newsfeedDisabled = newsfeedDisabled;
        ASSERT_TRUE (settings.saveSettings());
    }

    juce::File storeFileOf (const FerroxAudioProcessor& processor)
    {
        return juce::File (processor.settings->settingsPath).getChildFile ("newsfeed.xml");
    }

    /** Saves a picture for the documentation when the environment asks for one (screenshot runs only). */
    void saveScreenshotIfAsked (const char* variable, const juce::Image& image)
    {
        if (const char* path = std::getenv (variable))
        {
            juce::File file (path);
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
    }
}

TEST (NewsFeedEditor, ShowsTheUnreadBadgeAndMenuAndMarksReadAfterTheMenuWasSeen)
{
    LoopbackHttpServer server;
    server.respondWith (200, answerWith ({ { 41, "ferrox-stomp" }, { 40, "news" }, { 39, "featured" }, { 38, "news" } }));

    StateTestSupport::TemporaryHome home;
    writeSettings (server.getBaseAddress(), "reader:s3cret", false);

    auto processor = std::make_unique<FerroxAudioProcessor>();
    auto editor = std::make_unique<FerroxAudioProcessorEditor> (*processor);
    editor->addToDesktop (0);
    editor->setVisible (true);

    auto& canvas = editor->getCanvas();
    auto& bell = *canvas.newsFeed;

    EXPECT_TRUE (bell.isVisible());
    EXPECT_EQ (bell.getBounds(), juce::Rectangle<int> (1067, 0, 80, 80));

    // The editor's refresh hands the evaluated fetch over: three items listed, three unread.
    ASSERT_TRUE (runMessageLoopUntil ([&bell] { return bell.badge.count == 3; }, 15000));
    EXPECT_EQ (bell.items.size(), 3);
    EXPECT_EQ (server.getLastRequest().headers["User-Agent"], "Ferrox Stomp/2.2");
    EXPECT_EQ (server.getLastRequest().headers["Authorization"], "Basic " + juce::Base64::toBase64 (juce::String ("reader:s3cret")));

    // The menu opens inside the editor; the badge shows in the picture.
    bell.mouseDown (mouseEventOn (bell));
    bell.mouseUp (mouseEventOn (bell));
    EXPECT_TRUE (menuOpensInside (canvas));

    const auto picture = canvas.createComponentSnapshot (canvas.getLocalBounds(), true, 1.0f);
    int badgeRed = 0;

    for (int y = 4; y < 30; ++y)
        for (int x = 1107; x < 1133; ++x)
            badgeRed += picture.getPixelAt (x, y) == juce::Colour (0xffb22c2c) ? 1 : 0;

    EXPECT_GT (badgeRed, 150);
    saveScreenshotIfAsked ("FERROX_NEWSFEED_SCREENSHOT",
                           editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f));

    // Two seconds on the bell after the click: the menu counts as seen, and the next refresh marks all read.
    EXPECT_TRUE (bell.isTimerRunning());
    bell.timerCallback();
    ASSERT_TRUE (runMessageLoopUntil ([&bell] { return bell.badge.count == 0; }, 2000));
    EXPECT_TRUE (canvas.newsMarkedRead);
    EXPECT_EQ (readStoreEntries (storeFileOf (*processor)),
               (std::vector<std::pair<int, bool>> { { 41, true }, { 40, true }, { 38, true } }));

    juce::PopupMenu::dismissAllActiveMenus();
    runMessageLoopUntil ([] { return false; }, 50);

    // A new editor of the same instance hands over again and finds nothing unread.
    processor->editorBeingDeleted (editor.get());
    editor = std::make_unique<FerroxAudioProcessorEditor> (*processor);
    EXPECT_TRUE (runMessageLoopUntil ([&editor] { return editor->getCanvas().newsLoaded; }, 2000));
    EXPECT_EQ (editor->getCanvas().newsFeed->badge.count, 0);
    EXPECT_EQ (editor->getCanvas().newsFeed->items.size(), 3);

    processor->editorBeingDeleted (editor.get());
    editor = nullptr;
    processor = nullptr;
}

TEST (NewsFeedEditor, DisableNewsfeedHidesTheBellAndNothingIsFetchedOrStored)
{
    LoopbackHttpServer server;
    server.respondWith (200, answerWith ({ { 1, "news" } }));

    StateTestSupport::TemporaryHome home;
    writeSettings (server.getBaseAddress(), {}, true);

    FerroxAudioProcessor processor;
    EXPECT_FALSE (processor.newsfeed.enabled);

    auto editor = std::make_unique<FerroxAudioProcessorEditor> (processor);
    EXPECT_FALSE (editor->getCanvas().newsFeed->isVisible());

    runMessageLoopUntil ([] { return false; }, 1200);

    EXPECT_FALSE (processor.newsfeed.ready);
    EXPECT_FALSE (editor->getCanvas().newsLoaded);
    EXPECT_EQ (server.getNumRequests(), 0);
    EXPECT_FALSE (storeFileOf (processor).exists());

    processor.editorBeingDeleted (editor.get());
}

TEST (NewsFeedEditor, WithoutNetworkAnInstanceOpensRunsAndClosesWithoutDelay)
{
    // The default settings: our https service, which cannot be reached from a machine without network.
    StateTestSupport::TemporaryHome home;

    for (int round = 0; round < 3; ++round)
    {
        auto processor = std::make_unique<FerroxAudioProcessor>();
        processor->prepareToPlay (48000.0, 256);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        for (int block = 0; block < 20; ++block)
        {
            buffer.clear();
            buffer.setSample (0, 0, 0.5f);
            processor->processBlock (buffer, midi);
        }

        auto editor = std::make_unique<FerroxAudioProcessorEditor> (*processor);
        runMessageLoopUntil ([] { return false; }, 100 * round);

        processor->editorBeingDeleted (editor.get());
        editor = nullptr;

        // Closing while the request may still be on its way must not wait for it.
        const auto before = juce::Time::getMillisecondCounter();
        processor = nullptr;
        EXPECT_LT (juce::Time::getMillisecondCounter() - before, 2000u) << "round " << round;
    }
}
