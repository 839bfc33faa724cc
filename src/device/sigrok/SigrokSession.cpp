// libsigrok's header comes first and alone: see SigrokSession.h.
#include <libsigrok/libsigrok.h>

#include "device/sigrok/SigrokSession.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include <sys/stat.h>

namespace {

// Flags of SigrokFlag (device/core/SigrokModule.h), in the same order.
constexpr unsigned kHold = 1u << 0, kMin = 1u << 1, kMax = 1u << 2, kRelative = 1u << 3, kAverage = 1u << 4,
                   kReference = 1u << 5;

// One libsigrok context for the process, made on first use and kept for the process's
// life; null when libsigrok cannot start. The drivers are started one by one, the first
// time one is used.
struct Library {
    sr_context* ctx = nullptr;
    std::mutex mutex;
    std::set<sr_dev_driver*> started;   // under mutex, as every driver's look for instruments
};

Library& library() {
    static Library* lib = [] {
        auto* l = new Library;
        if (sr_init(&l->ctx) != SR_OK) l->ctx = nullptr;
        // The drivers' own warnings (a frame that did not check out) stay out of the
        // program's output; errors are still told.
        sr_log_loglevel_set(SR_LOG_ERR);
        return l;
    }();
    return *lib;
}

sr_dev_driver* driverNamed(const std::string& name) {
    Library& lib = library();
    if (!lib.ctx) return nullptr;
    if (sr_dev_driver** list = sr_driver_list(lib.ctx))
        for (int i = 0; list[i]; ++i)
            if (list[i]->name && name == list[i]->name) return list[i];
    return nullptr;
}

std::string errorText(int code) {
    const char* t = sr_strerror(code);
    return t ? t : "?";
}

// libsigrok's quantities by the names the status line knows them by (SigrokType.cpp);
// null for one this libsigrok does not name.
const char* quantityName(int mq) {
    switch (mq) {
    case SR_MQ_VOLTAGE: return "VOLTAGE";
    case SR_MQ_CURRENT: return "CURRENT";
    case SR_MQ_RESISTANCE: return "RESISTANCE";
    case SR_MQ_CAPACITANCE: return "CAPACITANCE";
    case SR_MQ_TEMPERATURE: return "TEMPERATURE";
    case SR_MQ_FREQUENCY: return "FREQUENCY";
    case SR_MQ_DUTY_CYCLE: return "DUTY_CYCLE";
    case SR_MQ_CONTINUITY: return "CONTINUITY";
    case SR_MQ_PULSE_WIDTH: return "PULSE_WIDTH";
    case SR_MQ_CONDUCTANCE: return "CONDUCTANCE";
    case SR_MQ_POWER: return "POWER";
    case SR_MQ_GAIN: return "GAIN";
    case SR_MQ_SOUND_PRESSURE_LEVEL: return "SOUND_PRESSURE_LEVEL";
    case SR_MQ_CARBON_MONOXIDE: return "CARBON_MONOXIDE";
    case SR_MQ_RELATIVE_HUMIDITY: return "RELATIVE_HUMIDITY";
    case SR_MQ_TIME: return "TIME";
    case SR_MQ_WIND_SPEED: return "WIND_SPEED";
    case SR_MQ_PRESSURE: return "PRESSURE";
    case SR_MQ_PARALLEL_INDUCTANCE: return "PARALLEL_INDUCTANCE";
    case SR_MQ_PARALLEL_CAPACITANCE: return "PARALLEL_CAPACITANCE";
    case SR_MQ_PARALLEL_RESISTANCE: return "PARALLEL_RESISTANCE";
    case SR_MQ_SERIES_INDUCTANCE: return "SERIES_INDUCTANCE";
    case SR_MQ_SERIES_CAPACITANCE: return "SERIES_CAPACITANCE";
    case SR_MQ_SERIES_RESISTANCE: return "SERIES_RESISTANCE";
    case SR_MQ_DISSIPATION_FACTOR: return "DISSIPATION_FACTOR";
    case SR_MQ_QUALITY_FACTOR: return "QUALITY_FACTOR";
    case SR_MQ_PHASE_ANGLE: return "PHASE_ANGLE";
    case SR_MQ_DIFFERENCE: return "DIFFERENCE";
    case SR_MQ_COUNT: return "COUNT";
    case SR_MQ_POWER_FACTOR: return "POWER_FACTOR";
    case SR_MQ_APPARENT_POWER: return "APPARENT_POWER";
    case SR_MQ_MASS: return "MASS";
    case SR_MQ_HARMONIC_RATIO: return "HARMONIC_RATIO";
    default: return nullptr;
    }
}

int unitOf(int u) {
    if (u == SR_UNIT_CELSIUS) return 0;
    if (u == SR_UNIT_FAHRENHEIT) return 1;
    if (u == SR_UNIT_KELVIN) return 2;
    return 3;
}

unsigned flagsOf(uint64_t mq) {
    unsigned f = 0;
    if (mq & SR_MQFLAG_HOLD) f |= kHold;
    if (mq & SR_MQFLAG_MIN) f |= kMin;
    if (mq & SR_MQFLAG_MAX) f |= kMax;
    if (mq & SR_MQFLAG_RELATIVE) f |= kRelative;
    if (mq & SR_MQFLAG_AVG) f |= kAverage;
    if (mq & SR_MQFLAG_REFERENCE) f |= kReference;
    return f;
}

}  // namespace

struct SigrokSession::Impl {
    sr_dev_inst* device = nullptr;   // the driver's: it stays in the driver's list when closed
    sr_session* session = nullptr;
    std::thread thread;
    std::mutex mutex;
    bool stopAsked = false;    // under mutex
    bool running = false;      // under mutex: the session has started and its loop may run
    std::function<void(const SessionMeasurement&)> take;
    std::function<void(const std::string&)> ended;
    std::string conn;
    bool lost = false;         // session thread only: the port's device went away
    std::vector<float> samples;   // session thread only: the last packet's values
    SessionMeasurement m;         // session thread only: the measurement handed to take

    ~Impl() {
        if (session) sr_session_destroy(session);
        if (device) sr_dev_close(device);
    }

    // On the session's context, at most twice a second: a port whose device has gone (an
    // adapter pulled, a pty closed) ends the session. libsigrok's serial drivers would
    // otherwise go on polling the hung-up line, at full speed, for ever. The look rides on
    // the loop's own wake-ups (the serial drivers wake it 20 times a second, a hung-up line
    // at once) and wakes it by itself only when nothing else has for a second more.
    struct PortWatch {
        GSource base;
        Impl* impl;
        gint64 due;   // monotonic µs: the next look
    };
    static constexpr gint64 kLookEvery = 500000, kLookLate = 1000000;

    static gboolean watchPrepare(GSource* s, gint* timeout) {
        auto* w = reinterpret_cast<PortWatch*>(s);
        const gint64 now = g_source_get_time(s);
        if (now >= w->due) return TRUE;   // awake anyway: look now
        *timeout = gint((w->due + kLookLate - now + 999) / 1000);
        return FALSE;
    }
    static gboolean watchCheck(GSource* s) {
        return g_source_get_time(s) >= reinterpret_cast<PortWatch*>(s)->due;
    }
    static gboolean watchDispatch(GSource* s, GSourceFunc, gpointer) {
        auto* w = reinterpret_cast<PortWatch*>(s);
        w->due = g_source_get_time(s) + kLookEvery;
        Impl* self = w->impl;
        struct stat st {};
        if (self->conn.empty() || self->conn[0] != '/' || ::stat(self->conn.c_str(), &st) == 0) return G_SOURCE_CONTINUE;
        self->lost = true;
        sr_session_stop(self->session);
        return G_SOURCE_REMOVE;
    }
    static GSource* newPortWatch(Impl* self) {
        static GSourceFuncs funcs = {&Impl::watchPrepare, &Impl::watchCheck, &Impl::watchDispatch, nullptr, nullptr,
                                     nullptr};
        GSource* s = g_source_new(&funcs, sizeof(PortWatch));
        auto* w = reinterpret_cast<PortWatch*>(s);
        w->impl = self;
        w->due = g_get_monotonic_time() + kLookEvery;
        return s;
    }

    static void datafeed(const sr_dev_inst*, const sr_datafeed_packet* packet, void* data) {
        static_cast<Impl*>(data)->feed(packet);
    }

    void feed(const sr_datafeed_packet* packet) {
        if (!packet || packet->type != SR_DF_ANALOG || !packet->payload) return;
        const auto* analog = static_cast<const sr_datafeed_analog*>(packet->payload);
        if (!analog->meaning || !analog->encoding) return;
        const guint chans = g_slist_length(analog->meaning->channels);
        const unsigned n = analog->num_samples;
        // A packet libsigrok cannot describe is no measurement.
        const char* quantity = quantityName(analog->meaning->mq);
        if (chans == 0 || n == 0 || !quantity) return;
        samples.resize(size_t(n) * chans);
        if (sr_analog_to_float(analog, samples.data()) != SR_OK) return;
        m.quantity = quantity;
        m.unit = unitOf(analog->meaning->unit);
        m.flags = flagsOf(uint64_t(analog->meaning->mqflags));
        m.digits = analog->encoding->digits;
        // Several channels in one packet stand side by side in each sample. A reading is
        // what the instrument shows now: of a packet with several samples, the last one.
        const size_t last = size_t(n - 1) * chans;
        size_t c = 0;
        for (const GSList* l = analog->meaning->channels; l; l = l->next, ++c) {
            const auto* ch = static_cast<const sr_channel*>(l->data);
            m.channel = ch && ch->name ? ch->name : "";
            m.value = double(samples[last + c]);
            take(m);
        }
    }

    void loop(std::promise<std::string>& begun) {  // begun: set once, before the loop runs
        GMainContext* mc = g_main_context_new();
        g_main_context_push_thread_default(mc);
        bool ok = false;
        {
            std::lock_guard<std::mutex> l(mutex);
            // The session takes the thread's default context (ours) as its own.
            const int rc = sr_session_start(session);
            if (rc == SR_OK) {
                running = ok = true;
                begun.set_value(std::string());
            } else {
                begun.set_value("Die Messung mit libsigrok beginnt nicht: " + errorText(rc));
            }
        }
        bool byItself = false;
        if (ok) {
            GSource* watch = newPortWatch(this);
            g_source_attach(watch, mc);
            sr_session_run(session);
            g_source_destroy(watch);
            g_source_unref(watch);
            std::lock_guard<std::mutex> l(mutex);
            running = false;
            byItself = !stopAsked;
        }
        sr_session_destroy(session);
        session = nullptr;
        sr_dev_close(device);
        device = nullptr;
        g_main_context_pop_thread_default(mc);
        g_main_context_unref(mc);
        if (byItself && ended)
            ended(lost ? "Die Schnittstelle " + conn + " ist nicht mehr da"
                       : std::string("Das Messgerät sendet nicht mehr (die Messung von libsigrok ist beendet)"));
    }
};

SigrokSession::SigrokSession(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

SigrokSession::~SigrokSession() { stop(); }

std::vector<std::string> SigrokSession::drivers() {
    std::vector<std::string> names;
    Library& lib = library();
    if (lib.ctx)
        if (sr_dev_driver** list = sr_driver_list(lib.ctx))
            for (int i = 0; list[i]; ++i)
                if (list[i]->name) names.emplace_back(list[i]->name);
    std::sort(names.begin(), names.end());
    return names;
}

std::unique_ptr<SigrokSession> SigrokSession::open(const std::string& driver, const std::string& conn,
                                                   const std::string& serialcomm, Failure& failure,
                                                   std::string& error) {
    failure = None;
    error.clear();
    Library& lib = library();
    sr_dev_driver* drv = driverNamed(driver);
    if (!drv) {
        failure = Driver;
        error = "Der sigrok-Treiber \"" + driver + "\" ist nicht installiert";
        return nullptr;
    }
    struct stat st {};
    if (!conn.empty() && conn[0] == '/' && ::stat(conn.c_str(), &st) != 0) {
        failure = Port;
        error = "Die Schnittstelle " + conn + " gibt es nicht";
        return nullptr;
    }
    // A driver keeps the instruments it found in a list of its own: one look at a time.
    std::lock_guard<std::mutex> l(lib.mutex);
    if (!lib.started.count(drv)) {
        const int rc = sr_driver_init(lib.ctx, drv);
        if (rc != SR_OK) {
            failure = Instrument;
            error = "Kein Messgerät (Treiber " + driver + ") an " + conn + ": " + errorText(rc);
            return nullptr;
        }
        lib.started.insert(drv);
    }
    // The scan's options: the port and the serial parameters, each a string.
    sr_config options[2];
    GSList* list = nullptr;
    int count = 0;
    for (const auto& [key, value] : {std::pair<uint32_t, const std::string*>{SR_CONF_CONN, &conn},
                                     std::pair<uint32_t, const std::string*>{SR_CONF_SERIALCOMM, &serialcomm}}) {
        if (value->empty()) continue;
        options[count].key = key;
        options[count].data = g_variant_ref_sink(g_variant_new_string(value->c_str()));
        list = g_slist_append(list, &options[count]);
        ++count;
    }
    GSList* found = sr_driver_scan(drv, list);
    g_slist_free(list);
    for (int i = 0; i < count; ++i) g_variant_unref(options[i].data);
    if (!found) {
        failure = Instrument;
        error = "Kein Messgerät (Treiber " + driver + ") antwortet an " + conn;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->conn = conn;
    auto* device = static_cast<sr_dev_inst*>(found->data);
    g_slist_free(found);
    const int rc = sr_dev_open(device);
    if (rc != SR_OK) {
        failure = Instrument;
        error = "Kein Messgerät (Treiber " + driver + ") an " + conn + ": " + errorText(rc);
        return nullptr;
    }
    impl->device = device;
    return std::unique_ptr<SigrokSession>(new SigrokSession(std::move(impl)));
}

std::vector<std::string> SigrokSession::channels() const {
    std::vector<std::string> names;
    for (const GSList* l = sr_dev_inst_channels_get(d_->device); l; l = l->next) {
        const auto* c = static_cast<const sr_channel*>(l->data);
        if (c && c->enabled && c->name) names.emplace_back(c->name);
    }
    return names;
}

bool SigrokSession::start(std::function<void(const SessionMeasurement&)> take,
                          std::function<void(const std::string&)> ended, std::string& error) {
    if (d_->thread.joinable()) return true;
    if (!d_->device) {   // the session ended once: its instrument is closed
        error = "Die Messung mit libsigrok beginnt nicht: das Messgerät ist geschlossen";
        return false;
    }
    d_->take = std::move(take);
    d_->ended = std::move(ended);
    Library& lib = library();
    int rc = sr_session_new(lib.ctx, &d_->session);
    if (rc == SR_OK) rc = sr_session_dev_add(d_->session, d_->device);
    if (rc == SR_OK) rc = sr_session_datafeed_callback_add(d_->session, &Impl::datafeed, d_.get());
    if (rc != SR_OK) {
        error = "Die Messung mit libsigrok beginnt nicht: " + errorText(rc);
        if (d_->session) sr_session_destroy(d_->session);
        d_->session = nullptr;
        return false;
    }
    // Shared with the thread: it may still be returning from set_value when start returns.
    auto begun = std::make_shared<std::promise<std::string>>();
    std::future<std::string> result = begun->get_future();
    d_->thread = std::thread([impl = d_.get(), begun] { impl->loop(*begun); });
    error = result.get();
    if (!error.empty()) {
        d_->thread.join();
        return false;
    }
    return true;
}

void SigrokSession::stop() {
    if (!d_ || !d_->thread.joinable()) return;
    {
        std::lock_guard<std::mutex> l(d_->mutex);
        d_->stopAsked = true;
        // Thread-safe in libsigrok: the stop is handed to the session's own context.
        if (d_->running) sr_session_stop(d_->session);
    }
    d_->thread.join();
}
