#pragma once
// The serial settings of the device types: reading them from the settings store,
// applying them to the serial port, and storing them.
//
// Stored per device type (section = type label), numbers with a leading blank when
// not negative: ComPort " 2", Settings "1200,N,8,1", Handshake " 0", RTS "-1" / " 0".

#include <QString>

struct Context;
class PortSetup;
class SerialPort;

namespace PortSettings {

// Labels of the device types (also the names of their settings sections).
inline const QString TypeQX9100 = QStringLiteral("QX9100/9200");
inline const QString TypeQX8100 = QStringLiteral("QX8100/8200");
inline const QString TypeOther = QStringLiteral("sonstiges Messgerät");
// An instrument libsigrok decodes (SigrokType.h): no serial port of the program's own.
inline const QString TypeSigrok = QStringLiteral("sigrok");
inline const QString FixedSettings = QStringLiteral("1200,N,8,1");

// Label of device type 0..2.
QString TypeLabel(int index);
// Option index of a type label: 0, 1, 3 for the sigrok type, or 2 for every other text.
int TypeIndex(const QString& label);

// Loads ComPortNr, ComSettings, ComRTS and ComHandshake from the section GerTyp. The
// sigrok type has no port of the program's own: ComPortNr 0, nothing read.
// When the store cannot be read: a box "Fehler bei Lesen Der RegDaten / " with the
// store's description, then the device-type dialog (device.ShowGerTyp); what was read
// before the failure stays. False after such a failure.
bool ReadPortSettings(Context& ctx, PortSetup& device);

// (Re)configures and opens the port from the port variables; reports its own failures
// in an exclamation box. False when a failure was reported.
bool ApplyPortSettings(Context& ctx);

// Applying the settings of a device type just selected in the device-type dialog:
// the line settings ComSettings as they are (the dialog's working values play no part).
// Reports its own failures; false when one was reported.
bool ApplySelectedType(Context& ctx);

// The fields of a line settings string as the serial-parameters dialog picks them out:
// baud = number before the first comma (p), parity = the character after it (upper
// case), data bits = the number at p + 3, stop bits = the number at p + 5 (one-character
// fields assumed). A field that cannot be picked out is -1 (baud without a comma).
struct LineFields {
    double baud = -1;
    QString parity;
    double dataBits = -1;
    double stopBits = -1;
};
LineFields SplitLineSettings(const QString& settings);

// Writes ComPort, Settings, Handshake and RTS into the given section. On a store failure
// the user is told (exclamation box); false then.
bool StorePortSettings(Context& ctx, const QString& section);

// Writes GerTyp into "Allgemein"/"Aktiv"; a store failure is told as above.
bool StoreActiveType(Context& ctx);

// The text of a port failure box: the port's own description, and where access was
// denied, the group the user must belong to.
QString FailureText(const SerialPort& port);

// Shows a port failure: exclamation icon, OK, the application's title.
void ReportPortFailure(Context& ctx);

}  // namespace PortSettings
