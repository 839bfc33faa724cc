// libsigrok's headers come first and alone: see SigrokSession.h.
#include <libsigrokcxx/libsigrokcxx.hpp>

#include "device/sigrok/SigrokSession.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <mutex>
#include <thread>

#include <sys/stat.h>

namespace {

// Flags of SigrokFlag (device/core/SigrokModule.h), in the same order.
constexpr unsigned kHold = 1u << 0, kMin = 1u << 1, kMax = 1u << 2, kRelative = 1u << 3, kAverage = 1u << 4,
                   kReference = 1u << 5;

// One libsigrok context for the process, made on first use.
std::shared_ptr<sigrok::Context> context() {
    static std::shared_ptr<sigrok::Context> c = [] {
        auto ctx = sigrok::Context::create();
        // The drivers' own warnings (a frame that did not check out) stay out of the
        // program's output; errors are still told.
        ctx->set_log_level(sigrok::LogLevel::ERR);
        return ctx;
    }();
    return c;
}

int unitOf(const sigrok::Unit* u) {
    if (u == sigrok::Unit::CELSIUS) return 0;
    if (u == sigrok::Unit::FAHRENHEIT) return 1;
    if (u == sigrok::Unit::KELVIN) return 2;
    return 3;
}

unsigned flagsOf(const std::vector<const sigrok::QuantityFlag*>& flags) {
    unsigned f = 0;
    for (const sigrok::QuantityFlag* q : flags) {
        if (q == sigrok::QuantityFlag::HOLD) f |= kHold;
        else if (q == sigrok::QuantityFlag::MIN) f |= kMin;
        else if (q == sigrok::QuantityFlag::MAX) f |= kMax;
        else if (q == sigrok::QuantityFlag::RELATIVE) f |= kRelative;
        else if (q == sigrok::QuantityFlag::AVG) f |= kAverage;
        else if (q == sigrok::QuantityFlag::REFERENCE) f |= kReference;
    }
    return f;
}

}  // namespace

struct SigrokSession::Impl {
    std::shared_ptr<sigrok::Context> ctx;
    std::shared_ptr<sigrok::HardwareDevice> device;
    std::shared_ptr<sigrok::Session> session;
    std::thread thread;
    std::mutex mutex;
    bool stopAsked = false;    // under mutex
    bool running = false;      // under mutex: the session has started and its loop may run
    std::function<void(const SessionMeasurement&)> take;
    std::function<void(const std::string&)> ended;
    std::string conn;
    bool lost = false;         // session thread only: the port's device went away
    bool closed = false;       // the device is closed (by the session thread when it ran)

    // Twice a second on the session's context: a port whose device has gone (an adapter
    // pulled, a pty closed) ends the session. libsigrok's serial drivers would otherwise
    // go on polling the hung-up line, at full speed, for ever.
    static gboolean watchPort(gpointer data) {
        auto* self = static_cast<Impl*>(data);
        struct stat st {};
        if (self->conn.empty() || self->conn[0] != '/' || ::stat(self->conn.c_str(), &st) == 0) return G_SOURCE_CONTINUE;
        self->lost = true;
        try {
            self->session->stop();
        } catch (const std::exception&) {
        }
        return G_SOURCE_REMOVE;
    }

    void feed(const std::shared_ptr<sigrok::Packet>& packet) {
        if (packet->type() != sigrok::PacketType::ANALOG) return;
        const auto analog = std::dynamic_pointer_cast<sigrok::Analog>(packet->payload());
        if (!analog) return;
        const std::vector<std::shared_ptr<sigrok::Channel>> chans = analog->channels();
        const unsigned n = analog->num_samples();
        if (chans.empty() || n == 0) return;
        std::vector<float> data(size_t(n) * chans.size());
        analog->get_data_as_float(data.data());
        SessionMeasurement m;
        const sigrok::Quantity* q = analog->mq();
        m.quantity = q ? q->name() : std::string();
        m.unit = unitOf(analog->unit());
        m.flags = flagsOf(analog->mq_flags());
        m.digits = analog->digits();
        // Several channels in one packet stand side by side in each sample. A reading is
        // what the instrument shows now: of a packet with several samples, the last one.
        const size_t last = size_t(n - 1) * chans.size();
        for (size_t c = 0; c < chans.size(); ++c) {
            m.channel = chans[c]->name();
            m.value = double(data[last + c]);
            take(m);
        }
    }

    void loop(std::promise<std::string>& begun) {  // begun: set once, before the loop runs
        GMainContext* mc = g_main_context_new();
        g_main_context_push_thread_default(mc);
        bool ok = false;
        {
            std::lock_guard<std::mutex> l(mutex);
            try {
                // The session takes the thread's default context (ours) as its own.
                session->start();
                running = ok = true;
                begun.set_value(std::string());
            } catch (const std::exception& e) {
                begun.set_value(std::string("Die Messung mit libsigrok beginnt nicht: ") + e.what());
            }
        }
        bool byItself = false;
        if (ok) {
            GSource* watch = g_timeout_source_new(500);
            g_source_set_callback(watch, &Impl::watchPort, this, nullptr);
            g_source_attach(watch, mc);
            try {
                session->run();
            } catch (const std::exception&) {
            }
            g_source_destroy(watch);
            g_source_unref(watch);
            std::lock_guard<std::mutex> l(mutex);
            running = false;
            byItself = !stopAsked;
        }
        try {
            session.reset();
            closed = true;
            device->close();
        } catch (const std::exception&) {
        }
        g_main_context_pop_thread_default(mc);
        g_main_context_unref(mc);
        if (byItself && ended)
            ended(lost ? "Die Schnittstelle " + conn + " ist nicht mehr da"
                       : std::string("Das Messgerät sendet nicht mehr (die Messung von libsigrok ist beendet)"));
    }
};

SigrokSession::SigrokSession(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

SigrokSession::~SigrokSession() {
    stop();
    // Opened but never measuring (only asked for its channels, or its start failed): the
    // port is let go here.
    if (d_ && !d_->closed) {
        d_->closed = true;
        try {
            d_->device->close();
        } catch (const std::exception&) {
        }
    }
}

std::vector<std::string> SigrokSession::drivers() {
    std::vector<std::string> names;
    try {
        for (const auto& d : context()->drivers()) names.push_back(d.first);
    } catch (const std::exception&) {
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::unique_ptr<SigrokSession> SigrokSession::open(const std::string& driver, const std::string& conn,
                                                   const std::string& serialcomm, Failure& failure,
                                                   std::string& error) {
    failure = None;
    error.clear();
    try {
        const std::shared_ptr<sigrok::Context> ctx = context();
        const auto drivers = ctx->drivers();
        const auto it = drivers.find(driver);
        if (it == drivers.end()) {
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
        std::map<const sigrok::ConfigKey*, Glib::VariantBase> options;
        if (!conn.empty()) options[sigrok::ConfigKey::CONN] = Glib::Variant<Glib::ustring>::create(conn);
        if (!serialcomm.empty())
            options[sigrok::ConfigKey::SERIALCOMM] = Glib::Variant<Glib::ustring>::create(serialcomm);
        const std::vector<std::shared_ptr<sigrok::HardwareDevice>> found = it->second->scan(options);
        if (found.empty()) {
            failure = Instrument;
            error = "Kein Messgerät (Treiber " + driver + ") antwortet an " + conn;
            return nullptr;
        }
        auto impl = std::make_unique<Impl>();
        impl->ctx = ctx;
        impl->conn = conn;
        impl->device = found.front();
        impl->device->open();
        return std::unique_ptr<SigrokSession>(new SigrokSession(std::move(impl)));
    } catch (const std::exception& e) {
        failure = Instrument;
        error = "Kein Messgerät (Treiber " + driver + ") an " + conn + ": " + e.what();
        return nullptr;
    }
}

std::vector<std::string> SigrokSession::channels() const {
    std::vector<std::string> names;
    for (const auto& c : d_->device->channels())
        if (c->enabled()) names.push_back(c->name());
    return names;
}

bool SigrokSession::start(std::function<void(const SessionMeasurement&)> take,
                          std::function<void(const std::string&)> ended, std::string& error) {
    if (d_->thread.joinable()) return true;
    d_->take = std::move(take);
    d_->ended = std::move(ended);
    try {
        d_->session = d_->ctx->create_session();
        d_->session->add_device(d_->device);
        Impl* impl = d_.get();
        d_->session->add_datafeed_callback(
            [impl](std::shared_ptr<sigrok::Device>, std::shared_ptr<sigrok::Packet> packet) {
                try {
                    impl->feed(packet);
                } catch (const std::exception&) {
                    // A packet libsigrok cannot describe is no measurement.
                }
            });
    } catch (const std::exception& e) {
        error = std::string("Die Messung mit libsigrok beginnt nicht: ") + e.what();
        d_->session.reset();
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
        if (d_->running) {
            try {
                d_->session->stop();
            } catch (const std::exception&) {
            }
        }
    }
    d_->thread.join();
}
