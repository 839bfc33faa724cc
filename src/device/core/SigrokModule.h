#pragma once
// The instruments libsigrok decodes are reached through a module of their own
// (lib/tkv/libtkvsigrok.so, device/sigrok/), loaded only when a sigrok type is used
// (SigrokModuleLoader.h): without one, neither libsigrok nor GLib, libusb or libftdi come
// into the process. This is all the program and tkv-record see of it: the installed
// drivers, an instrument found on its port, and its measurements as plain values.

#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <functional>
#include <memory>

// What a meter flags beside its value (libsigrok's quantity flags that matter here).
namespace SigrokFlag {
constexpr unsigned Hold = 1u << 0;
constexpr unsigned Min = 1u << 1;
constexpr unsigned Max = 1u << 2;
constexpr unsigned Relative = 1u << 3;
constexpr unsigned Average = 1u << 4;
constexpr unsigned Reference = 1u << 5;
}  // namespace SigrokFlag

enum class SigrokUnit { Celsius, Fahrenheit, Kelvin, Other };

// One measurement of one channel, as libsigrok decoded it.
struct SigrokMeasurement {
    QString channel;               // the driver's channel name ("P1", "T3")
    QString quantity;              // libsigrok's quantity ("TEMPERATURE", "VOLTAGE", …)
    SigrokUnit unit = SigrokUnit::Other;
    double value = 0;              // not finite: overload or open probe
    int digits = 2;                // decimal places the instrument shows (negative: tens, hundreds)
    unsigned flags = 0;            // SigrokFlag
};

// Why an instrument could not be opened.
enum class SigrokFailure { None, Driver, Port, Instrument };

// An instrument found on its port, not yet measuring.
class SigrokInstrument {
public:
    virtual ~SigrokInstrument() = default;
    // The driver's channel names, in the driver's order.
    virtual QStringList channels() const = 0;
    // Starts the acquisition on a thread of its own. Each measurement reaches `take` as a
    // value on the event loop of the thread that called start (queued); `ended` is called
    // there once, with a German text, when the acquisition ends by itself (the port went
    // away). False with a German message when it cannot start.
    virtual bool start(std::function<void(const SigrokMeasurement&)> take, std::function<void(const QString&)> ended,
                       QString& error) = 0;
    // Ends the acquisition and returns when its thread has ended; nothing is taken after
    // it. Also done by the destructor.
    virtual void stop() = 0;
};

class SigrokModule {
public:
    virtual ~SigrokModule() = default;
    // The drivers of the installed libsigrok, sorted.
    virtual QStringList drivers() = 0;
    // Looks for the driver's instrument on conn (serialcomm empty: the driver's default).
    // Null with the reason and a German message when there is none.
    virtual std::unique_ptr<SigrokInstrument> open(const QString& driver, const QString& conn,
                                                   const QString& serialcomm, SigrokFailure& failure,
                                                   QString& error) = 0;
};

#define TKV_SIGROK_MODULE_IID "de.tkv.SigrokModule/1"
Q_DECLARE_INTERFACE(SigrokModule, TKV_SIGROK_MODULE_IID)
