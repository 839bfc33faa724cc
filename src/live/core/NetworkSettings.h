#pragma once
// The keys of the settings store's section [Netz]: where the live service listens and its
// token file (the MQTT keys: MqttAngaben.h). Plain texts, read before the network module is
// loaded.

#include <QString>

namespace Netz {
inline const QString Abschnitt = QStringLiteral("Netz");
inline const QString Listen = QStringLiteral("Listen");
inline const QString TokenDatei = QStringLiteral("ListenTokenFile");
}  // namespace Netz
