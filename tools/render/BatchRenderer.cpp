#include "BatchRenderer.h"

#include "OfflineRenderer.h"
#include "RenderProgress.h"
#include "RenderReport.h"

#include <atomic>
#include <iostream>
#include <memory>
#include <vector>

namespace
{
    /** What one worker publishes about its file: progress while it runs, the outcome when done is set. */
    struct FileSlot
    {
        std::atomic<double> fractionDone { 0.0 };
        std::atomic<bool> done { false };
        bool succeeded = false;
        RenderResult result;
        juce::String error;
    };
}

BatchRenderer::BatchRenderer (RenderOptions renderOptions)
    : options (std::move (renderOptions))
{
}

int BatchRenderer::numWorkers() const
{
    const int wanted = options.jobs > 0 ? options.jobs : juce::SystemStats::getNumCpus();
    return juce::jlimit (1, juce::jmax (1, options.inputs.size()), wanted);
}

int BatchRenderer::run()
{
    const int numFiles = options.inputs.size();
    std::vector<std::unique_ptr<FileSlot>> slots;

    for (int i = 0; i < numFiles; ++i)
        slots.push_back (std::make_unique<FileSlot>());

    juce::WaitableEvent somethingFinished;
    juce::ThreadPool workers (numWorkers());

    // Each render creates its processor on the worker that runs it. The processor's only message-thread object is
    // the news feed's timer; JUCE starts and stops timers under a lock from any thread, and their callbacks come
    // only from a running message loop, which the renderer never runs. So a processor lives and dies entirely on
    // its worker, as it would in a single render on the main thread.
    for (int i = 0; i < numFiles; ++i)
    {
        auto fileOptions = options;
        fileOptions.input = options.inputs[i];
        fileOptions.output = options.outputFor (options.inputs[i]);
        auto& slot = *slots[(size_t) i];

        workers.addJob ([fileOptions, &slot, &somethingFinished]
        {
            OfflineRenderer renderer (fileOptions);
            renderer.onProgress = [&slot] (double fraction) { slot.fractionDone.store (fraction, std::memory_order_relaxed); };
            slot.succeeded = renderer.run (slot.result, slot.error);
            slot.done.store (true, std::memory_order_release);
            somethingFinished.signal();
        });
    }

    RenderProgress progress;
    int numFailed = 0;
    int numPrinted = 0;

    while (numPrinted < numFiles)
    {
        somethingFinished.wait (100);

        int numDone = 0;
        double fractionSum = 0.0;

        for (const auto& slot : slots)
        {
            const bool done = slot->done.load (std::memory_order_acquire);
            numDone += done ? 1 : 0;
            fractionSum += done ? 1.0 : slot->fractionDone.load (std::memory_order_relaxed);
        }

        // Results appear in input order, each as soon as it and every file before it are done.
        while (numPrinted < numFiles && slots[(size_t) numPrinted]->done.load (std::memory_order_acquire))
        {
            progress.clear();
            const auto& slot = *slots[(size_t) numPrinted];
            const auto output = options.outputFor (options.inputs[numPrinted]);

            if (slot.succeeded)
            {
                std::cout << RenderReport::describe (output, slot.result) << std::endl;
            }
            else
            {
                std::cerr << "ferrox-render: " << options.inputs[numPrinted].getFullPathName() << ": " << slot.error << std::endl;
                ++numFailed;
            }

            ++numPrinted;
        }

        if (numPrinted < numFiles)
            progress.update (fractionSum / numFiles, numDone, numFiles);
    }

    progress.clear();
    return numFailed > 0 ? 1 : 0;
}
