#pragma once
// Notifications over the session D-Bus (org.freedesktop.Notifications.Notify). The call is
// asynchronous; the id comes back from the event loop. Without a session bus, or with no
// notification service on it, nothing happens and nothing is said.

#include "platform/Notifier.h"

#include <QDBusConnection>

class DBusNotifier : public Notifier {
public:
    // The user's session bus, when there is one (never starts a bus of its own).
    DBusNotifier();
    // A given bus (tests run their own).
    explicit DBusNotifier(const QDBusConnection& bus);

    void post(const QString& summary, const QString& body, bool critical, uint32_t replaces,
              std::function<void(uint32_t id)> posted) override;

private:
    QDBusConnection bus_;
};
