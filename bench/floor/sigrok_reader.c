/* The least a program does to record from an instrument libsigrok decodes: libsigrok's
 * session with the instrument's driver on a GLib main loop, the last temperature of each
 * packet kept and, once a second, a value line and a time line appended to two files, each
 * synced (fdatasync) as tkv-record's series files are. bench_sigrok runs it on the same
 * stream as tkv-record and sigrok-cli, so their figures stand beside what libsigrok itself
 * and the synced files cost on the same machine. With --thread the session runs on a
 * thread of its own with a context of its own, as in tkv-record, and hands each reading to
 * the main loop through a pipe: what that hand-off costs at the least.
 * Usage: bench_floor_sigrok [--thread] DRIVER CONN VALUES_FILE TIMES_FILE
 * Ends on SIGTERM or SIGINT. */
#define _GNU_SOURCE
#include <libsigrok/libsigrok.h>

#include <glib.h>
#include <glib-unix.h>

#include <fcntl.h>
#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

static struct sr_session* session;
static GMainLoop* loop;
static int valuesFd = -1, timesFd = -1;
static int toMain[2] = {-1, -1};   /* --thread: the session thread's readings to the main loop */
static double last = NAN;          /* main loop only */

static void take(double v) { last = v; }

static void datafeed(const struct sr_dev_inst* sdi, const struct sr_datafeed_packet* packet, void* data) {
    (void)sdi;
    (void)data;
    if (packet->type != SR_DF_ANALOG) return;
    const struct sr_datafeed_analog* a = packet->payload;
    if (a->meaning->mq != SR_MQ_TEMPERATURE || a->num_samples == 0) return;
    const guint chans = g_slist_length(a->meaning->channels);
    float buf[64];
    if (chans == 0 || (size_t)a->num_samples * chans > sizeof buf / sizeof buf[0]) return;
    if (sr_analog_to_float(a, buf) != SR_OK) return;
    const double v = buf[(a->num_samples - 1) * chans];
    if (toMain[1] >= 0) {
        if (write(toMain[1], &v, sizeof v) != sizeof v) return;
    } else {
        take(v);
    }
}

static gboolean fromSession(gint fd, GIOCondition c, gpointer data) {
    (void)c;
    (void)data;
    double v;
    while (read(fd, &v, sizeof v) == sizeof v) take(v);
    return G_SOURCE_CONTINUE;
}

static void append(int fd, const char* line) {
    if (write(fd, line, strlen(line)) < 0) perror("write");
    fdatasync(fd);
}

static gboolean tick(gpointer data) {
    (void)data;
    char line[64];
    if (isnan(last))
        snprintf(line, sizeof line, "0,\r\n");
    else
        snprintf(line, sizeof line, "0,%.1f\r\n", last);
    append(valuesFd, line);
    struct timeval tv;
    gettimeofday(&tv, NULL);
    struct tm tm;
    localtime_r(&tv.tv_sec, &tm);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
    const long off = tm.tm_gmtoff / 60;
    snprintf(line, sizeof line, "%s.%03d%c%02ld:%02ld\r\n", stamp, (int)(tv.tv_usec / 1000), off < 0 ? '-' : '+',
             labs(off) / 60, labs(off) % 60);
    append(timesFd, line);
    return G_SOURCE_CONTINUE;
}

/* The session ends its acquisition first; the main loop then ends when it has stopped
 * (on the main loop) or at once (the session's own thread runs until it has). */
static void stopped(void* data) {
    (void)data;
    g_main_loop_quit(loop);
}

static gboolean quit(gpointer data) {
    (void)data;
    sr_session_stop(session);
    if (toMain[0] >= 0) g_main_loop_quit(loop);
    return G_SOURCE_REMOVE;
}

static void* sessionThread(void* data) {
    (void)data;
    GMainContext* mc = g_main_context_new();
    g_main_context_push_thread_default(mc);
    if (sr_session_start(session) == SR_OK) sr_session_run(session);
    g_main_context_pop_thread_default(mc);
    g_main_context_unref(mc);
    return NULL;
}

int main(int argc, char** argv) {
    int threaded = argc > 1 && strcmp(argv[1], "--thread") == 0;
    if (argc != 5 + threaded) {
        fputs("Aufruf: bench_floor_sigrok [--thread] TREIBER SCHNITTSTELLE WERTEDATEI ZEITDATEI\n", stderr);
        return 2;
    }
    const char* driverName = argv[1 + threaded];
    const char* conn = argv[2 + threaded];
    valuesFd = open(argv[3 + threaded], O_WRONLY | O_CREAT | O_APPEND, 0644);
    timesFd = open(argv[4 + threaded], O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (valuesFd < 0 || timesFd < 0) {
        perror("open");
        return 2;
    }
    struct sr_context* ctx = NULL;
    if (sr_init(&ctx) != SR_OK) return 3;
    sr_log_loglevel_set(SR_LOG_ERR);
    struct sr_dev_driver* driver = NULL;
    for (struct sr_dev_driver** d = sr_driver_list(ctx); d && *d; ++d)
        if (strcmp((*d)->name, driverName) == 0) driver = *d;
    if (!driver || sr_driver_init(ctx, driver) != SR_OK) {
        fprintf(stderr, "Treiber %s fehlt\n", driverName);
        return 2;
    }
    struct sr_config option = {SR_CONF_CONN, g_variant_ref_sink(g_variant_new_string(conn))};
    GSList* options = g_slist_append(NULL, &option);
    GSList* found = sr_driver_scan(driver, options);
    g_slist_free(options);
    g_variant_unref(option.data);
    if (!found || sr_dev_open(found->data) != SR_OK) {
        fprintf(stderr, "Kein Messgerät an %s\n", conn);
        return 3;
    }
    struct sr_dev_inst* sdi = found->data;
    g_slist_free(found);
    sr_session_new(ctx, &session);
    sr_session_dev_add(session, sdi);
    sr_session_datafeed_callback_add(session, datafeed, NULL);

    loop = g_main_loop_new(NULL, FALSE);
    g_unix_signal_add(SIGTERM, quit, NULL);
    g_unix_signal_add(SIGINT, quit, NULL);
    g_timeout_add(1000, tick, NULL);
    pthread_t thread;
    if (threaded) {
        if (pipe2(toMain, O_NONBLOCK | O_CLOEXEC) != 0) return 3;
        g_unix_fd_add(toMain[0], G_IO_IN, fromSession, NULL);
        pthread_create(&thread, NULL, sessionThread, NULL);
        g_main_loop_run(loop);
        pthread_join(thread, NULL);
    } else {
        sr_session_stopped_callback_set(session, stopped, NULL);
        if (sr_session_start(session) != SR_OK) return 3;
        g_main_loop_run(loop);
    }
    sr_session_destroy(session);
    sr_dev_close(sdi);
    sr_exit(ctx);
    return 0;
}
