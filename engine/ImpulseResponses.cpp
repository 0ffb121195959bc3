#include "engine/ImpulseResponses.h"

#include "FerroxBinaryData.h"

namespace ImpulseResponses
{
    EmbeddedFile get (Response response)
    {
        if (response == Response::a)
            return { FerroxBinaryData::ImpulseResponseA_wav, static_cast<size_t> (FerroxBinaryData::ImpulseResponseA_wavSize) };

        return { FerroxBinaryData::ImpulseResponseB_wav, static_cast<size_t> (FerroxBinaryData::ImpulseResponseB_wavSize) };
    }
}
