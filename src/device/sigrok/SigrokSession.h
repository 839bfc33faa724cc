#pragma once
// The adapter around libsigrok: the one place that includes its header (libsigrok.h and
// GLib's headers are kept apart from Qt's, whose keywords they may use as names), so this
// header speaks the standard library only. It uses libsigrok's C interface: the C++
// bindings would bring glibmm and sigc++ into the process for nothing needed here. libsigrok's session loop runs on a GLib main context of its
// own, on a thread of its own; each measurement leaves that thread as a value through the
// `take` callback, and nothing else is shared with it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SessionMeasurement {
    std::string channel;
    std::string quantity;      // libsigrok's quantity name ("TEMPERATURE", "VOLTAGE", …)
    int unit = 3;              // 0 °C, 1 °F, 2 K, 3 anything else
    double value = 0;          // not finite: overload or open probe
    int digits = 2;
    unsigned flags = 0;        // SigrokFlag (device/core/SigrokModule.h)
};

class SigrokSession {
public:
    enum Failure { None = 0, Driver = 1, Port = 2, Instrument = 3 };

    // The names of the installed drivers, sorted.
    static std::vector<std::string> drivers();
    // The driver's instrument on conn, opened; null with the reason and a German message
    // (UTF-8).
    static std::unique_ptr<SigrokSession> open(const std::string& driver, const std::string& conn,
                                               const std::string& serialcomm, Failure& failure, std::string& error);
    ~SigrokSession();

    std::vector<std::string> channels() const;
    // Starts the session thread and returns once the acquisition has begun (or failed,
    // false with a German message). take runs on the session thread for each measurement;
    // ended runs there once when the acquisition ends without stop().
    bool start(std::function<void(const SessionMeasurement&)> take, std::function<void(const std::string&)> ended,
               std::string& error);
    // Asks the session loop to end and waits for its thread; take is not called after it.
    void stop();

    struct Impl;

private:
    explicit SigrokSession(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
};
