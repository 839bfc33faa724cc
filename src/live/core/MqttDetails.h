#pragma once
// The MQTT options as a user gives them (command line or the settings store's [Netz]),
// texts unchecked. Plain texts only: reading them needs no network library, so a program
// can tell whether MQTT is asked for before the network module is loaded (LiveModule.h).

#include <QString>

class SettingsStore;

struct MqttDetails {
    QString broker;          // --mqtt
    QString prefix;          // --mqtt-topic (empty = the default)
    QString user;            // --mqtt-user
    QString passwordFile;    // --mqtt-password-file
    QString cafile;          // --mqtt-cafile
};

// True when any of the options is given (even one that is an error without --mqtt).
bool mqttGiven(const MqttDetails& a);

// The program's settings store, section [Netz]: the same options as keys
// (Mqtt=HOST[:PORT], MqttTopic, MqttUser, MqttPasswordFile, MqttCafile).
MqttDetails mqttDetailsFromSettings(SettingsStore& store);
// Each option given on the command line (non-empty) replaces the stored one.
MqttDetails mqttDetailsTogether(const MqttDetails& stored, const MqttDetails& commandLine);
