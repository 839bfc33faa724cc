#pragma once
// The per-user settings store: strings addressed by section and key under the
// application name TKV32. DecodedRecord a missing key yields the given default.

#include <QString>

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString& section, const QString& key, const QString& defaultValue) = 0;
    virtual bool write(const QString& section, const QString& key, const QString& value) = 0;
    // Description of the last failure (unreadable or unwritable store), empty when none.
    virtual QString errorText() const = 0;
};

namespace Settings {
inline const QString Application = QStringLiteral("TKV32");
inline const QString General = QStringLiteral("Allgemein");
inline const QString Active = QStringLiteral("Aktiv");
inline const QString TimeOut = QStringLiteral("TimeOut");
inline const QString LastFolder = QStringLiteral("LetzterOrdner");      // folder of the last file chosen
inline const QString Ports = QStringLiteral("Schnittstellen");
inline const QString ComPort = QStringLiteral("ComPort");
inline const QString LineSettings = QStringLiteral("Settings");
inline const QString Handshake = QStringLiteral("Handshake");
inline const QString RTS = QStringLiteral("RTS");
}  // namespace Settings
