#include "platform/qt/DBusNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPfad = QStringLiteral("/org/freedesktop/Notifications");

// The session bus only when the session names one: with no address and no bus socket in
// the runtime folder, the D-Bus library would try to start a bus of its own.
QDBusConnection sitzungsBus() {
    const bool adresse = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    const QString laufzeit = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool socket = !laufzeit.isEmpty() && QFileInfo::exists(QDir(laufzeit).filePath(QStringLiteral("bus")));
    if (adresse || socket) return QDBusConnection::sessionBus();
    return QDBusConnection(QStringLiteral("tkv-kein-bus"));   // not connected
}

}  // namespace

DBusNotifier::DBusNotifier() : bus_(sitzungsBus()) {}

DBusNotifier::DBusNotifier(const QDBusConnection& bus) : bus_(bus) {}

void DBusNotifier::post(const QString& summary, const QString& body, bool critical, uint32_t replaces,
                        std::function<void(uint32_t)> posted) {
    if (!bus_.isConnected()) return;
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPfad, kService, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(critical ? 2 : 1)));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("tkv"));
    hints.insert(QStringLiteral("category"), QStringLiteral("device"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
    m << QStringLiteral("TKV") << uint(replaces) << QStringLiteral("tkv") << summary << body << QStringList() << hints
      << int(-1);
    auto* w = new QDBusPendingCallWatcher(bus_.asyncCall(m, 5000));
    QObject::connect(w, &QDBusPendingCallWatcher::finished, w, [posted = std::move(posted)](QDBusPendingCallWatcher* c) {
        const QDBusPendingReply<uint> antwort = *c;
        if (!antwort.isError() && posted) posted(uint32_t(antwort.value()));
        c->deleteLater();
    });
}
