// How hosts create and start an instance of the built LV2: the forms in which they pass the largest block they will
// run, and the latency they read before the first run.

#include "Lv2TestHost.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (Lv2Instantiation, TheLargestBlockMayComeAsAFourOrEightByteIntegerOrNotAtAll)
{
    // Audacity passes bufsz:maxBlockLength as an atom:Int eight bytes long; other hosts as the four bytes of the LV2
    // headers, or as an atom:Long. Each must give an instance that plays exactly as one told the four-byte way.
    const auto tone = makeSine (220.0, 0.1f, 0.2);
    const auto reference = Lv2Instance ({ MaximumBlockLength::int32 }).process (tone);
    ASSERT_GT (rmsFrom (reference, reference.size() / 2), 1.0e-3);

    for (const auto [form, name] : { std::pair { MaximumBlockLength::int64TypedInt, "eight-byte atom:Int" },
                                     std::pair { MaximumBlockLength::int64TypedLong, "atom:Long" },
                                     std::pair { MaximumBlockLength::none, "no maximum" } })
    {
        SCOPED_TRACE (name);
        std::unique_ptr<Lv2Instance> instance;
        ASSERT_NO_THROW (instance = std::make_unique<Lv2Instance> (Lv2InstanceSetup { form }));

        const auto output = instance->process (tone);
        ASSERT_EQ (output.size(), reference.size());

        float largestDifference = 0.0f;

        for (size_t n = 0; n < output.size(); ++n)
            largestDifference = std::max (largestDifference, std::abs (output[n] - reference[n]));

        EXPECT_EQ (largestDifference, 0.0f);
    }
}

TEST (Lv2Instantiation, TheLatencyPortHoldsTheLatencyFromActivationOnBeforeAnyRun)
{
    // Hosts that compensate latency in a render (Audacity's effects, Qtractor's export) read the latency port once
    // the instance is active, before its first run; with HQ on it is the oversampler's two samples at 48 kHz.
    Lv2Instance withHq ({ MaximumBlockLength::int32, { { "HQ", 1.0f } } });
    EXPECT_EQ (withHq.getControl ("latency"), 2.0f) << "HQ set on its port before activation";

    Lv2Instance withoutHq;
    EXPECT_EQ (withoutHq.getControl ("latency"), 0.0f);

    // A state restored with HQ on brings its latency along, still before any run.
    LilvState* state = withHq.saveStateWithoutPorts();
    ASSERT_NE (state, nullptr);
    withoutHq.restoreStateWithoutPorts (state);
    lilv_state_free (state);
    EXPECT_EQ (withoutHq.getControl ("latency"), 2.0f) << "HQ restored with the state";
}
