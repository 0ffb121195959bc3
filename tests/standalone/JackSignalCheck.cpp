// A small JACK client that plays a sine into a client's input ports, records what comes out of its first output
// port in the same process cycles, and tells whether the recording is the sine processed: not silence, and not the
// dry sine (a pure sine has no harmonics; a distortion pedal adds plenty).
//
// Usage: ferrox_jack_signal_check "CLIENT NAME" SECONDS
// Exit status 0 when the recording is processed, 1 when it is not, 2 on a usage or JACK error.

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double sineFrequency = 220.0;
    constexpr float sineAmplitude = 0.25f;

    /** The pedal's smoothers, the gate and the port connections settle in this time; it is left out of the analysis. */
    constexpr double settlingSeconds = 0.5;

    /** Minimum level and harmonic content that only a processed signal reaches; a dry sine measures below -60 dB. */
    constexpr double minimumLevelDb = -40.0;
    constexpr double minimumHarmonicShareDb = -20.0;

    struct Session
    {
        jack_port_t* play = nullptr;
        jack_port_t* record = nullptr;
        std::vector<float> recording;
        std::atomic<bool> armed { false };
        std::atomic<size_t> recorded { 0 };
        double phase = 0.0;
        double phaseStep = 0.0;
    };

    int process (jack_nframes_t frames, void* arg)
    {
        auto& session = *static_cast<Session*> (arg);
        auto* out = static_cast<float*> (jack_port_get_buffer (session.play, frames));
        const auto* in = static_cast<const float*> (jack_port_get_buffer (session.record, frames));

        for (jack_nframes_t i = 0; i < frames; ++i)
        {
            out[i] = sineAmplitude * static_cast<float> (std::sin (session.phase));
            session.phase = std::fmod (session.phase + session.phaseStep, 2.0 * pi);
        }

        if (! session.armed.load())
            return 0;

        const auto done = session.recorded.load();
        const auto toCopy = std::min<size_t> (frames, session.recording.size() - done);

        for (size_t i = 0; i < toCopy; ++i)
            session.recording[done + i] = in[i];

        session.recorded.store (done + toCopy);
        return 0;
    }

    double decibels (double power) { return 10.0 * std::log10 (std::max (power, 1.0e-30)); }

    /** Mean power of the recording and the share of it that is not the sine's fundamental (least-squares fit of a
        sine and cosine at the played frequency over a whole number of periods). */
    struct Analysis
    {
        double levelDb;
        double harmonicShareDb;
    };

    Analysis analyse (const std::vector<float>& signal, size_t start, double sampleRate)
    {
        const auto samplesPerPeriod = sampleRate / sineFrequency;
        const auto periods = std::floor (static_cast<double> (signal.size() - start) / samplesPerPeriod);
        const auto length = static_cast<size_t> (periods * samplesPerPeriod);

        double total = 0.0, inPhase = 0.0, quadrature = 0.0;

        for (size_t i = 0; i < length; ++i)
        {
            const double x = signal[start + i];
            const double angle = 2.0 * pi * sineFrequency * static_cast<double> (i) / sampleRate;
            total += x * x;
            inPhase += x * std::sin (angle);
            quadrature += x * std::cos (angle);
        }

        const auto n = static_cast<double> (length);
        const auto meanPower = total / n;
        const auto fundamentalPower = 2.0 * (inPhase * inPhase + quadrature * quadrature) / (n * n);
        const auto rest = std::max (meanPower - fundamentalPower, 0.0);

        return { decibels (meanPower), decibels (rest / std::max (meanPower, 1.0e-30)) };
    }

    bool connect (jack_client_t* client, const std::string& from, const std::string& to)
    {
        const auto result = jack_connect (client, from.c_str(), to.c_str());

        if (result != 0)
            std::fprintf (stderr, "cannot connect %s to %s (%d)\n", from.c_str(), to.c_str(), result);

        return result == 0;
    }
}

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s CLIENT_NAME SECONDS\n", argv[0]);
        return 2;
    }

    const std::string target = argv[1];
    const auto seconds = std::atof (argv[2]);

    jack_status_t status {};
    auto* client = jack_client_open ("ferrox-signal-check", JackNoStartServer, &status);

    if (client == nullptr)
    {
        std::fprintf (stderr, "no JACK server (status 0x%x)\n", static_cast<unsigned> (status));
        return 2;
    }

    const auto sampleRate = static_cast<double> (jack_get_sample_rate (client));
    Session session;
    session.recording.assign (static_cast<size_t> (seconds * sampleRate), 0.0f);
    session.phaseStep = 2.0 * pi * sineFrequency / sampleRate;
    session.play = jack_port_register (client, "play", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    session.record = jack_port_register (client, "record", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);

    if (session.play == nullptr || session.record == nullptr || jack_set_process_callback (client, process, &session) != 0
        || jack_activate (client) != 0)
    {
        std::fprintf (stderr, "cannot set up the JACK client\n");
        jack_client_close (client);
        return 2;
    }

    const auto playName = std::string (jack_port_name (session.play));
    const auto recordName = std::string (jack_port_name (session.record));

    if (! (connect (client, playName, target + ":in_1") && connect (client, playName, target + ":in_2")
           && connect (client, target + ":out_1", recordName)))
    {
        jack_client_close (client);
        return 2;
    }

    // Recording starts only once the ports are connected, so the whole buffer holds the pedal's output.
    session.armed.store (true);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds * 4.0 + 5.0);

    while (session.recorded.load() < session.recording.size() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));

    jack_deactivate (client);
    jack_client_close (client);

    if (session.recorded.load() < session.recording.size())
    {
        std::fprintf (stderr, "recorded only %zu of %zu samples\n", session.recorded.load(), session.recording.size());
        return 2;
    }

    const auto result = analyse (session.recording, static_cast<size_t> (settlingSeconds * sampleRate), sampleRate);
    const auto processed = result.levelDb > minimumLevelDb && result.harmonicShareDb > minimumHarmonicShareDb;

    std::printf ("played a %.0f Hz sine at %.1f dBFS into %s:in_1/in_2 for %.1f s at %.0f Hz; recorded %s:out_1: "
                 "level %.1f dB (mean power re full scale), not-fundamental share %.1f dB -> %s\n",
                 sineFrequency, 20.0 * std::log10 (sineAmplitude), target.c_str(), seconds, sampleRate, target.c_str(),
                 result.levelDb, result.harmonicShareDb,
                 processed ? "processed" : (result.levelDb <= minimumLevelDb ? "SILENCE" : "DRY (no harmonics)"));

    return processed ? 0 : 1;
}
