/*
 * A stand-in for the ALSA sequencer, preloaded into Qtractor by scripts/qtractor-session-check.sh only.
 *
 * Qtractor refuses to start its audio engine when snd_seq_open() fails, and a container has no /dev/snd/seq (the
 * snd-seq kernel modules cannot be loaded there). alsa-lib has no dummy sequencer to configure instead: the only
 * sequencer type it implements is "hw" (the kernel device); other types would have to be plug-ins built against
 * alsa-lib's private headers. So this library replaces, with LD_PRELOAD, exactly the sequencer calls that take a
 * sequencer handle among those Qtractor imports (`nm -D --undefined-only /usr/bin/qtractor | grep snd_seq_`; the
 * script checks that list against this file before it runs Qtractor). The calls that only fill or read records
 * (snd_seq_port_info_*, snd_seq_queue_tempo_* and the like) stay alsa-lib's own.
 *
 * What it behaves like: a sequencer on which Qtractor's clients are alone. Opening gives a client with its own
 * number; ports and queues are created and numbered; events sent are dropped; no event ever arrives (the poll
 * descriptor is the read end of a pipe nobody writes to); there are no other clients or ports to list or connect
 * to; a queue's tempo reads back what was set. That is enough for sessions with audio tracks only, which is all the
 * check uses: Qtractor's audio runs on JACK and never waits on the sequencer.
 */
#define _GNU_SOURCE /* pipe2 */
#include <alsa/asoundlib.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { maxPorts = 64, maxNameLength = 64 };

struct StandInPort
{
    char name[maxNameLength];
    unsigned int capabilities;
    unsigned int type;
};

/* alsa-lib declares snd_seq_t as an incomplete struct _snd_seq; this library is its only user of the handle. */
struct _snd_seq
{
    int client;
    int pollReadFd;
    int pollWriteFd;
    int portCount;
    struct StandInPort ports[maxPorts];
    snd_seq_queue_tempo_t *tempo;
};

static int nextClient = 128; /* the first number the kernel gives to a user client */

int snd_seq_open (snd_seq_t **handle, const char *name, int streams, int mode)
{
    snd_seq_t *seq = calloc (1, sizeof (*seq));
    int fds[2];

    if (seq == NULL)
        return -ENOMEM;

    if (pipe2 (fds, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        free (seq);
        return -ENOMEM;
    }

    if (snd_seq_queue_tempo_malloc (&seq->tempo) != 0)
    {
        close (fds[0]);
        close (fds[1]);
        free (seq);
        return -ENOMEM;
    }

    seq->client = nextClient++;
    seq->pollReadFd = fds[0];
    seq->pollWriteFd = fds[1];
    /* A queue's tempo as the kernel starts it: 120 bpm, 96 ticks per quarter note, no skew. */
    snd_seq_queue_tempo_set_tempo (seq->tempo, 500000);
    snd_seq_queue_tempo_set_ppq (seq->tempo, 96);
    snd_seq_queue_tempo_set_skew (seq->tempo, 0x10000);
    snd_seq_queue_tempo_set_skew_base (seq->tempo, 0x10000);
    *handle = seq;
    return 0;
}

int snd_seq_close (snd_seq_t *seq)
{
    close (seq->pollReadFd);
    close (seq->pollWriteFd);
    snd_seq_queue_tempo_free (seq->tempo);
    free (seq);
    return 0;
}

int snd_seq_client_id (snd_seq_t *seq) { return seq->client; }
int snd_seq_set_client_name (snd_seq_t *seq, const char *name) { return 0; }

int snd_seq_get_any_client_info (snd_seq_t *seq, int client, snd_seq_client_info_t *info)
{
    if (client != seq->client)
        return -ENOENT;

    snd_seq_client_info_set_client (info, client);
    snd_seq_client_info_set_name (info, "Qtractor");
    return 0;
}

/* Nobody else is on this sequencer: nothing to list, nothing subscribed. */
int snd_seq_query_next_client (snd_seq_t *seq, snd_seq_client_info_t *info) { return -ENOENT; }
int snd_seq_query_next_port (snd_seq_t *seq, snd_seq_port_info_t *info) { return -ENOENT; }
int snd_seq_query_port_subscribers (snd_seq_t *seq, snd_seq_query_subscribe_t *subs) { return -ENOENT; }
int snd_seq_subscribe_port (snd_seq_t *seq, snd_seq_port_subscribe_t *sub) { return 0; }
int snd_seq_unsubscribe_port (snd_seq_t *seq, snd_seq_port_subscribe_t *sub) { return 0; }

int snd_seq_create_simple_port (snd_seq_t *seq, const char *name, unsigned int capabilities, unsigned int type)
{
    if (seq->portCount >= maxPorts)
        return -ENOMEM;

    struct StandInPort *port = &seq->ports[seq->portCount];
    snprintf (port->name, sizeof (port->name), "%s", name);
    port->capabilities = capabilities;
    port->type = type;
    return seq->portCount++;
}

int snd_seq_delete_simple_port (snd_seq_t *seq, int port) { return 0; }

int snd_seq_get_port_info (snd_seq_t *seq, int port, snd_seq_port_info_t *info)
{
    if (port < 0 || port >= seq->portCount)
        return -ENOENT;

    snd_seq_port_info_set_client (info, seq->client);
    snd_seq_port_info_set_port (info, port);
    snd_seq_port_info_set_name (info, seq->ports[port].name);
    snd_seq_port_info_set_capability (info, seq->ports[port].capabilities);
    snd_seq_port_info_set_type (info, seq->ports[port].type);
    return 0;
}

int snd_seq_get_any_port_info (snd_seq_t *seq, int client, int port, snd_seq_port_info_t *info)
{
    return client == seq->client ? snd_seq_get_port_info (seq, port, info) : -ENOENT;
}

int snd_seq_set_port_info (snd_seq_t *seq, int port, snd_seq_port_info_t *info) { return 0; }

/* One queue per client is all Qtractor asks for. */
int snd_seq_alloc_queue (snd_seq_t *seq) { return 0; }
int snd_seq_free_queue (snd_seq_t *seq, int q) { return 0; }
int snd_seq_control_queue (snd_seq_t *seq, int q, int type, int value, snd_seq_event_t *ev) { return 0; }
int snd_seq_set_queue_timer (snd_seq_t *seq, int q, snd_seq_queue_timer_t *timer) { return 0; }

int snd_seq_set_queue_tempo (snd_seq_t *seq, int q, snd_seq_queue_tempo_t *tempo)
{
    snd_seq_queue_tempo_copy (seq->tempo, tempo);
    return 0;
}

int snd_seq_get_queue_tempo (snd_seq_t *seq, int q, snd_seq_queue_tempo_t *tempo)
{
    snd_seq_queue_tempo_copy (tempo, seq->tempo);
    return 0;
}

/* The record arrives zeroed (snd_seq_queue_status_alloca): a queue standing at tick 0. */
int snd_seq_get_queue_status (snd_seq_t *seq, int q, snd_seq_queue_status_t *status) { return 0; }

/* Events sent go nowhere; none ever arrive. */
int snd_seq_event_output (snd_seq_t *seq, snd_seq_event_t *ev) { return 0; }
int snd_seq_event_output_direct (snd_seq_t *seq, snd_seq_event_t *ev) { return (int) snd_seq_event_length (ev); }
int snd_seq_drain_output (snd_seq_t *seq) { return 0; }
int snd_seq_drop_output (snd_seq_t *seq) { return 0; }
int snd_seq_drop_input (snd_seq_t *seq) { return 0; }
int snd_seq_remove_events (snd_seq_t *seq, snd_seq_remove_events_t *rmp) { return 0; }

int snd_seq_event_input (snd_seq_t *seq, snd_seq_event_t **ev)
{
    *ev = NULL;
    return -EAGAIN;
}

int snd_seq_event_input_pending (snd_seq_t *seq, int fetch_sequencer) { return 0; }

int snd_seq_poll_descriptors_count (snd_seq_t *seq, short events) { return 1; }

int snd_seq_poll_descriptors (snd_seq_t *seq, struct pollfd *pfds, unsigned int space, short events)
{
    if (space < 1)
        return 0;

    pfds[0].fd = seq->pollReadFd;
    pfds[0].events = events;
    pfds[0].revents = 0;
    return 1;
}
