#pragma once
// A sigrok type: an instrument libsigrok decodes, named by its driver, its port (conn) and
// the serial parameters (serialcomm), with the instrument's channels that are Kanal 1 and
// Kanal 2. What its measurements are for the receive path: the same decoded record the
// family's parser makes, or the reason there is none. Pure logic on plain values; the
// module (SigrokModule.h) brings the measurements.

#include "device/core/RecordParser.h"
#include "device/core/SigrokModule.h"

#include <QString>
#include <QStringList>

#include <functional>

class ReceivePath;
class SettingsStore;
class Watcher;

struct SigrokType {
    QString driver;         // "peaktech-3330", "center-309"
    QString conn;           // "/dev/ttyUSB0"; empty for a driver that needs none
    QString serialcomm;     // "2400/8n1"; empty: the driver's own
    QStringList channels;   // the instrument's channels for Kanal 1 (and Kanal 2)
};

// "DRIVER[:conn=PORT][:serialcomm=…]" (the form sigrok's tools use) into t; false with a
// German message.
bool parseSigrokType(const QString& text, SigrokType& t, QString& error);
// "A[,B]": one or two channel names; false with a German message.
bool parseSigrokChannels(const QString& text, QStringList& channels, QString& error);
// The selected channels the instrument has (its channel names in `has`): empty when all
// are there, else a German message naming the first missing one and what the instrument has.
QString missingSigrokChannel(const QStringList& selected, const QStringList& has);

// The type in the form parseSigrokType reads ("center-309:conn=/dev/ttyUSB0:serialcomm=9600/8n1").
QString sigrokTypeText(const SigrokType& t);

// The serial drivers with a temperature quantity that TKV offers, those of them installed
// (`installed`: the module's drivers), in the order of `installed`.
QStringList sigrokTemperatureDrivers(const QStringList& installed);

// The sigrok type in the settings: section "sigrok", keys "Sigrok" (sigrokTypeText) and
// "Kanaele" ("T1,T3"). Reading gives an empty driver when none was stored or it cannot be
// read; storing returns false when the store cannot be written.
namespace SigrokSettings {
inline const QString Section = QStringLiteral("sigrok");
inline const QString Type = QStringLiteral("Sigrok");
inline const QString Channels = QStringLiteral("Kanaele");
SigrokType read(SettingsStore& store);
bool write(SettingsStore& store, const SigrokType& t);
}  // namespace SigrokSettings

// What one measurement is for the receive path.
struct SigrokOutcome {
    enum class Kind {
        Reading,         // record: a reading with its number
        NoReading,       // record without a number (overload, open probe, hold, …): shown, counted invalid
        OtherQuantity,   // not a temperature: not recorded; status says why
        OtherChannel,    // a channel that is neither Kanal 1 nor Kanal 2: ignored
    };
    Kind kind = Kind::OtherChannel;
    DecodedRecord record;
    QString status;
};

// selected: the channels for Kanal 1 and Kanal 2. One channel gives the family's
// single-channel records ("TEM"), two its two-channel records, channel 1 then 2. Kelvin
// becomes °C.
SigrokOutcome mapSigrokMeasurement(const SigrokMeasurement& m, const QStringList& selected);

// A logger of the Center 309 kind (drivers center-309, voltcraft-k204) sends each channel
// as a signed 16-bit count of tenths (or of whole degrees); the driver of libsigrok 0.5.2
// reads it unsigned, so that -12.3 °C arrives as 6541.3. A count only a negative reading
// gives (32768 and above) is turned back into that reading. A libsigrok that reads the count
// signed never brings one, and any other driver's value is left alone.
SigrokMeasurement signedSigrokMeasurement(const QString& driver, SigrokMeasurement m);

// Hands an instrument's measurements to the receive path as the family's records are
// handed to it. A quantity other than temperature is counted invalid and named once in
// the status line (`note`); the first temperature after it clears the note.
class SigrokFeed {
public:
    SigrokFeed(ReceivePath& receive, Watcher& watchers, std::function<void(const QString&)> note);
    void setChannels(const QStringList& selected) { channels_ = selected; }
    void setDriver(const QString& driver) { driver_ = driver; }
    void take(const SigrokMeasurement& m);

private:
    ReceivePath& receive_;
    Watcher& watchers_;
    std::function<void(const QString&)> note_;
    QStringList channels_;
    QString driver_;
    QString noted_;   // the status named for the quantity now measured; empty: temperature
};
