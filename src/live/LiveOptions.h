#pragma once
// What the live service is told to do: where to listen and which token a request must
// carry. Read from the command line (--listen, --listen-token-file) or from the settings
// store's section [Netz]; checked here, so tkv-record and the program speak the same
// German messages.
//
//     --listen 8080               127.0.0.1:8080 (only this computer)
//     --listen 0.0.0.0:8080       every IPv4 address of this computer
//     --listen [::]:8080          every address, IPv6 and IPv4
//     --listen [::1]:8080         an IPv6 literal in brackets
//     --listen 0                  a free port the system chooses (the address is reported)
//
// The token is only ever read from a file: a command line is visible to every user of the
// computer (ps). It is never logged or shown. A token file every user may read is refused,
// as ssh refuses such a key; readable by the owner's group is allowed (a service group).

#include "live/core/NetworkSettings.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>

struct LiveAddress {
    QHostAddress address{QHostAddress::LocalHost};
    quint16 port = 0;
};

// "[ADDR:]PORT" read; false with a German message in fehler.
bool ReadListen(const QString& text, LiveAddress& off, QString& error);

// "127.0.0.1:8080", "[::1]:8080": the address as a user would type it.
QString AddressText(const QHostAddress& address, quint16 port);

// The token of a token file: its first line without surrounding blanks. False with a
// German message when the file cannot be read, is readable by every user (mode o+r), is
// empty or is not one line of printable ASCII of at most 4096 characters.
bool ReadToken(const QString& path, QByteArray& token, QString& error);

// True when gegeben equals erwartet; the time taken depends only on the length of
// erwartet, not on where the two differ.
bool TokenEqual(const QByteArray& given, const QByteArray& expected);

// Both options together, as the service takes them.
struct LiveSetting {
    bool enabled = false;        // --listen given
    LiveAddress where;
    QByteArray token;            // empty: no token asked for
};

// Whether a request may be served without a token, by its Host header (absent: empty;
// more than one: never): a loopback name ("localhost", "NAME.localhost") or a loopback
// address, the address the service listens on or the one the request reached, each with
// or without a port. A page from elsewhere that renamed its server to this computer's
// address (DNS rebinding) names its own host here and is refused.
bool HostAllowed(const QByteArray& host, const QHostAddress& listen, const QHostAddress& local);

// The German warning for a service that every computer of the network may read: it listens
// beyond loopback and asks for no token. Empty otherwise (and when not switched on). where:
// the address it listens on ("[::]:8080").
QString NetworkWarning(const LiveSetting& e, const QString& where);

// listen and tokenFile as typed (empty: not given). An empty listen with a token file is
// an error: the token would protect nothing.
bool ReadLiveSetting(const QString& listen, const QString& tokenFile, LiveSetting& off, QString& error);
