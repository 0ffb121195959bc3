/*
 * A test LV2 for scripts/audacity-lv2-check.sh: delays its stereo input by DELAY samples and reports DELAY on its
 * latency port from activation on and after every run. A host that compensates latency plays it in step with the
 * input; one that does not plays it DELAY samples late. That tells a host's fault from the plug-in's when a host's
 * export of Ferrox Stomp with HQ on comes out late.
 */
#include <lv2/core/lv2.h>
#include <stdlib.h>
#include <string.h>

enum { DELAY = 16 };

typedef struct
{
    const float *in[2];
    float *out[2];
    float *latency;
    float line[2][DELAY];
    int position;
} Probe;

static LV2_Handle instantiate (const LV2_Descriptor *descriptor, double rate, const char *bundle,
                               const LV2_Feature *const *features)
{
    (void) descriptor; (void) rate; (void) bundle; (void) features;
    return calloc (1, sizeof (Probe));
}

static void connect_port (LV2_Handle handle, uint32_t port, void *data)
{
    Probe *probe = handle;
    switch (port)
    {
        case 0: probe->in[0] = data; break;
        case 1: probe->in[1] = data; break;
        case 2: probe->out[0] = data; break;
        case 3: probe->out[1] = data; break;
        case 4: probe->latency = data; break;
        default: break;
    }
}

static void activate (LV2_Handle handle)
{
    Probe *probe = handle;
    memset (probe->line, 0, sizeof (probe->line));
    probe->position = 0;
    if (probe->latency)
        *probe->latency = DELAY;
}

static void run (LV2_Handle handle, uint32_t frames)
{
    Probe *probe = handle;
    for (uint32_t n = 0; n < frames; ++n)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            const float input = probe->in[channel][n];
            probe->out[channel][n] = probe->line[channel][probe->position];
            probe->line[channel][probe->position] = input;
        }
        probe->position = (probe->position + 1) % DELAY;
    }
    if (probe->latency)
        *probe->latency = DELAY;
}

static void cleanup (LV2_Handle handle) { free (handle); }

static const LV2_Descriptor descriptor = {
    "urn:ferrox-stomp:host-check:latency-probe", instantiate, connect_port, activate, run, NULL, cleanup, NULL
};

LV2_SYMBOL_EXPORT const LV2_Descriptor *lv2_descriptor (uint32_t index) { return index == 0 ? &descriptor : NULL; }
