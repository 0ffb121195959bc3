// How accurate the engine's pedal circuit is. Each case is rendered three times through the one chain
// (PedalCircuitChain.h): entirely in double precision with the original arithmetic (x_d, the truth), in single
// precision with the original arithmetic as the circuit was designed (x_f, whose output bits are pinned by a hash),
// and as the engine runs it (x: double precision, EngineArithmetic). With
//
//     Emax (y) = max over samples of |y - x_d| / max (1, |x_d|),   Erms (y) = RMS (y - x_d) / RMS (x_d),
//
// the engine must keep Emax (x) <= 4 Emax (x_f) + 1e-5 and Erms (x) <= 3 Erms (x_f) + 1e-6: no further from the
// truth than a small multiple of the float chain's own rounding, whatever order the engine computes in.

#include "unit/speed/ChainAccuracyCases.h"

#include "engine/CircuitTypes.h"
#include "engine/PedalCircuitChain.h"
#include "support/OriginalArithmetic.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace
{
    using ChainAccuracy::Case;

    constexpr int blockSize = 256;

    void prepare (PedalCircuit& circuit, const Case& c)
    {
        circuit.prepare (c.designRate(), c.type, CircuitTestSignals::tablesFor (c.designRate()));
        circuit.setControls (c.dist, c.toneLow, c.toneHigh, 0.5f);
        circuit.setDistortionBypassed (c.bypassDistortion);
        circuit.setGains (std::pow (10.0f, c.inputGainDb / 20.0f), std::pow (10.0f, c.outputGainDb / 20.0f));
    }

    /** The case's input through a freshly prepared circuit, block by block, with the given block function. */
    template <typename Sample, typename ProcessBlock>
    std::vector<Sample> render (const Case& c, const std::vector<float>& input, ProcessBlock&& processBlock)
    {
        PedalCircuit circuit;
        prepare (circuit, c);
        std::vector<Sample> samples (input.begin(), input.end());

        for (std::size_t start = 0; start < samples.size(); start += blockSize)
            processBlock (circuit, samples.data() + start,
                          static_cast<int> (std::min<std::size_t> (blockSize, samples.size() - start)));

        return samples;
    }

    struct Errors
    {
        double max = 0.0, rms = 0.0;
    };

    /** Emax and Erms of y against the truth; infinite where y is not a number and the truth is. */
    Errors errorsOf (const std::vector<float>& y, const std::vector<double>& truth)
    {
        Errors e;
        double squaredError = 0.0, squaredTruth = 0.0;

        for (std::size_t n = 0; n < truth.size(); ++n)
        {
            const double difference = static_cast<double> (y[n]) - truth[n];

            if (! std::isfinite (difference))
                return { HUGE_VAL, HUGE_VAL };

            e.max = std::max (e.max, std::abs (difference) / std::max (1.0, std::abs (truth[n])));
            squaredError += difference * difference;
            squaredTruth += truth[n] * truth[n];
        }

        e.rms = squaredTruth > 0.0 ? std::sqrt (squaredError / squaredTruth) : (squaredError > 0.0 ? HUGE_VAL : 0.0);
        return e;
    }

    /** The worst figures of a group of cases, for the table in docs/performance.md. */
    struct Worst
    {
        Errors exactFloat, engine;

        void add (const Errors& f, const Errors& x)
        {
            exactFloat = { std::max (exactFloat.max, f.max), std::max (exactFloat.rms, f.rms) };
            engine = { std::max (engine.max, x.max), std::max (engine.rms, x.rms) };
        }
    };

    void printWorst (const char* heading, const std::map<std::string, Worst>& groups)
    {
        std::printf ("%s | Emax x_f | Erms x_f | Emax x | Erms x\n", heading);

        for (const auto& [name, worst] : groups)
            std::printf ("%s | %.2g | %.2g | %.2g | %.2g\n", name.c_str(), worst.exactFloat.max, worst.exactFloat.rms,
                         worst.engine.max, worst.engine.rms);
    }
}

TEST (ChainAccuracy, TheEngineIsNoFurtherFromTheChainInDoubleThanAFewTimesTheFloatChain)
{
    const juce::ScopedNoDenormals flushDenormals;   // as the engine runs
    std::map<std::string, Worst> byType, byRate;

    for (const Case& c : ChainAccuracy::cases())
    {
        SCOPED_TRACE (testing::Message() << circuitVariant (c.type).name << ", " << c.hostRate << " Hz, HQ "
                                         << (c.hq ? "on" : "off") << ", Dist " << c.dist << ", tones " << c.toneLow
                                         << "/" << c.toneHigh << ", gains " << c.inputGainDb << "/" << c.outputGainDb
                                         << " dB" << (c.bypassDistortion ? ", Bypass Distortion" : "") << ", peak "
                                         << c.peakDb << " dBFS, " << (c.signal == ChainAccuracy::pluck ? "pluck" : "sweep"));

        const auto input = ChainAccuracy::inputFor (c);

        const auto truth = render<double> (c, input, [] (PedalCircuit& circuit, double* samples, int n)
                                           { circuit.processBlockAs<DoubleLane, OriginalArithmetic> (samples, n); });
        const auto exactFloat = render<float> (c, input, [] (PedalCircuit& circuit, float* samples, int n)
                                               { circuit.processBlockAs<OneLane, OriginalArithmetic> (samples, n); });
        const auto engine = render<float> (c, input, [] (PedalCircuit& circuit, float* samples, int n)
                                           { circuit.processBlock (samples, n); });

        // The float chain is the yardstick only as long as it is the chain it always was.
        EXPECT_EQ (ChainAccuracy::hashOf (exactFloat), c.exactChainHash);

        const Errors f = errorsOf (exactFloat, truth);
        const Errors x = errorsOf (engine, truth);

        EXPECT_LE (x.max, 4.0 * f.max + 1.0e-5) << "Emax of the float chain " << f.max;
        EXPECT_LE (x.rms, 3.0 * f.rms + 1.0e-6) << "Erms of the float chain " << f.rms;

        byType[std::to_string (c.type) + " " + circuitVariant (c.type).name].add (f, x);
        byRate[std::to_string (static_cast<int> (c.designRate())) + " Hz"].add (f, x);
    }

    printWorst ("circuit type", byType);
    printWorst ("design rate", byRate);
}
