#pragma once
// The keys of the settings store's section [Netz]: where the live service listens and its
// token file (the MQTT keys: MqttDetails.h). Plain texts, read before the network module is
// loaded.

#include <QString>

namespace Network {
inline const QString Section = QStringLiteral("Netz");
inline const QString Listen = QStringLiteral("Listen");
inline const QString TokenFile = QStringLiteral("ListenTokenFile");
}  // namespace Network
