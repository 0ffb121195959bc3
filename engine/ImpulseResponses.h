#pragma once

#include <cstddef>

/** The two embedded impulse responses of the MIJ Japan (A) and SWEDE (B) circuits, as WAV file data. */
namespace ImpulseResponses
{
    enum class Response { a, b };

    struct EmbeddedFile
    {
        const void* data = nullptr;
        size_t size = 0;
    };

    EmbeddedFile get (Response response);
}
