#pragma once

#include "RenderOptions.h"

/**
    Renders several input files with the same settings in parallel, each on a worker with a processor of its own.

    Workers share nothing but their input list: every render builds its own processor, reads its own file and
    writes its own output, so a file gives the same bytes whether it is rendered alone or in a batch. Results are
    printed on the calling thread in input order, each failure as one line naming its file.
*/
class BatchRenderer
{
public:
    explicit BatchRenderer (RenderOptions options);

    /** Renders every input and returns the exit status: 0 when all succeeded, 1 when any failed. */
    int run();

    /** The number of workers: --jobs, else one per processor core, never more than there are files. */
    int numWorkers() const;

private:
    RenderOptions options;
};
