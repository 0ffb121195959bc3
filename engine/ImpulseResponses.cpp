#include "engine/ImpulseResponses.h"

#include "FerroxImpulseResponseData.h"

namespace ImpulseResponses
{
    EmbeddedFile get (Response response)
    {
        if (response == Response::a)
            return { FerroxImpulseResponseData::ImpulseResponseA_wav, static_cast<size_t> (FerroxImpulseResponseData::ImpulseResponseA_wavSize) };

        return { FerroxImpulseResponseData::ImpulseResponseB_wav, static_cast<size_t> (FerroxImpulseResponseData::ImpulseResponseB_wavSize) };
    }
}
