#pragma once
// The MQTT options in a program's option table (base/core/CommandLine.h), and their values:
// the same lines in tkv-record and in the program. Header only, so an options table needs
// no link to the publisher.

#include "MqttSettings.h"
#include "base/core/CommandLine.h"

#include <vector>

inline void mqttOptionsAdded(std::vector<Option>& options) {
    options.push_back({{"mqtt"}, "HOST[:PORT]", "Messwerte an einen MQTT-Broker senden (Port 1883, mit TLS 8883)"});
    options.push_back({{"mqtt-topic"}, "PRÄFIX", "Anfang der Themen (ohne Angabe: tkv/<Rechnername>)"});
    options.push_back({{"mqtt-user"}, "NAME", "Benutzer beim Broker"});
    options.push_back({{"mqtt-password-file"}, "DATEI", "Passwort aus der ersten Zeile dieser Datei"});
    options.push_back({{"mqtt-cafile"}, "DATEI", "TLS: Zertifikat(e) der Zertifizierungsstelle des Brokers"});
}

inline MqttDetails mqttDetailsFrom(const CommandLine& cl) {
    auto wert = [&](const char* name) { return cl.value(QString::fromLatin1(name)); };
    return {wert("mqtt"), wert("mqtt-topic"), wert("mqtt-user"), wert("mqtt-password-file"), wert("mqtt-cafile")};
}
