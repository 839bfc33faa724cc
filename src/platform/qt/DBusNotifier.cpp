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
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// The session bus only when the session names one: with no address and no bus socket in
// the runtime folder, the D-Bus library would try to start a bus of its own.
QDBusConnection sessionBus() {
    const bool address = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    const QString runTime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool socket = !runTime.isEmpty() && QFileInfo::exists(QDir(runTime).filePath(QStringLiteral("bus")));
    if (address || socket) return QDBusConnection::sessionBus();
    return QDBusConnection(QStringLiteral("tkv-kein-bus"));   // not connected
}

}  // namespace

DBusNotifier::DBusNotifier() : bus_(sessionBus()) {}

DBusNotifier::DBusNotifier(const QDBusConnection& bus) : bus_(bus) {}

void DBusNotifier::post(const QString& summary, const QString& body, bool critical, uint32_t replaces,
                        std::function<void(uint32_t)> posted) {
    if (!bus_.isConnected()) return;
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(critical ? 2 : 1)));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("tkv"));
    hints.insert(QStringLiteral("category"), QStringLiteral("device"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
    m << QStringLiteral("TKV") << uint(replaces) << QStringLiteral("tkv") << summary << body << QStringList() << hints
      << int(-1);
    auto* w = new QDBusPendingCallWatcher(bus_.asyncCall(m, 5000));
    QObject::connect(w, &QDBusPendingCallWatcher::finished, w, [posted = std::move(posted)](QDBusPendingCallWatcher* c) {
        const QDBusPendingReply<uint> response = *c;
        if (!response.isError() && posted) posted(uint32_t(response.value()));
        c->deleteLater();
    });
}
