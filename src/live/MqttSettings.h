#pragma once
// Where the MQTT publisher sends to and as whom: the options --mqtt HOST[:PORT],
// --mqtt-topic PREFIX, --mqtt-user NAME, --mqtt-password-file PATH and --mqtt-cafile PATH
// of tkv-record and the program (the program also reads them from the settings store,
// section [Netz]). The texts are checked once, before anything starts: a broker name that
// does not resolve, a port out of range or a file that cannot be read is a German message,
// never a publisher that tries for ever.
//
// The password is only ever read from a file (a command line is visible to every user of
// the machine) and never written to a message.

#include "live/core/MqttDetails.h"

#include <QByteArray>
#include <QString>

#include <functional>

struct MqttSettings {
    QString host;            // the broker's name or address (IPv6 without brackets); empty = off
    int port = 0;
    QString prefix;          // the topics' common beginning, without a trailing "/"
    QString user;            // empty = no login
    QByteArray password;     // the first line of the password file
    QString cafile;          // certificate(s) the broker's own must be signed by; set = TLS

    bool active() const { return !host.isEmpty(); }
    // "host:1883", "[::1]:1883": the broker as messages name it.
    QString target() const;
};

struct MqttCheck {
    MqttSettings settings;
    QString error;           // German, empty when the options can be used
    bool ok() const { return error.isEmpty(); }
};

// True when the name resolves to at least one address.
using MqttNameCheck = std::function<bool(const QString& host)>;

// Checks the options; without a broker the result is inactive (and other MQTT options
// are an error). aufloesen defaults to the system's name lookup.
MqttCheck checkMqtt(const MqttDetails& a, const MqttNameCheck& resolve = {});

// "tkv/<host name>", the host name made fit for a topic.
QString mqttStandardPrefix();

