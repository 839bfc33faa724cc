#pragma once
// The MQTT options as a user gives them (command line or the settings store's [Netz]),
// texts unchecked. Plain texts only: reading them needs no network library, so a program
// can tell whether MQTT is asked for before the network module is loaded (LiveModule.h).

#include <QString>

class SettingsStore;

struct MqttAngaben {
    QString broker;          // --mqtt
    QString praefix;         // --mqtt-topic (empty = the default)
    QString benutzer;        // --mqtt-user
    QString passwortDatei;   // --mqtt-password-file
    QString cafile;          // --mqtt-cafile
};

// True when any of the options is given (even one that is an error without --mqtt).
bool mqttGiven(const MqttAngaben& a);

// The program's settings store, section [Netz]: the same options as keys
// (Mqtt=HOST[:PORT], MqttTopic, MqttUser, MqttPasswordFile, MqttCafile).
MqttAngaben mqttAngabenAusEinstellungen(SettingsStore& store);
// Each option given on the command line (non-empty) replaces the stored one.
MqttAngaben mqttAngabenZusammen(const MqttAngaben& gespeichert, const MqttAngaben& befehlszeile);
