#pragma once
// The MQTT options in a program's option table (base/core/CommandLine.h), and their values:
// the same lines in tkv-record and in the program. Header only, so an options table needs
// no link to the publisher.

#include "MqttEinstellungen.h"
#include "base/core/CommandLine.h"

#include <vector>

inline void mqttOptionenDazu(std::vector<Option>& optionen) {
    optionen.push_back({{"mqtt"}, "HOST[:PORT]", "Messwerte an einen MQTT-Broker senden (Port 1883, mit TLS 8883)"});
    optionen.push_back({{"mqtt-topic"}, "PRÄFIX", "Anfang der Themen (ohne Angabe: tkv/<Rechnername>)"});
    optionen.push_back({{"mqtt-user"}, "NAME", "Benutzer beim Broker"});
    optionen.push_back({{"mqtt-password-file"}, "DATEI", "Passwort aus der ersten Zeile dieser Datei"});
    optionen.push_back({{"mqtt-cafile"}, "DATEI", "TLS: Zertifikat(e) der Zertifizierungsstelle des Brokers"});
}

inline MqttAngaben mqttAngabenAus(const CommandLine& cl) {
    auto wert = [&](const char* name) { return cl.value(QString::fromLatin1(name)); };
    return {wert("mqtt"), wert("mqtt-topic"), wert("mqtt-user"), wert("mqtt-password-file"), wert("mqtt-cafile")};
}
