#include "platform/PortDevices.h"

#include "platform/SettingsStore.h"

namespace PortDevices {

QString DefaultDevice(int number) {
    if (number >= 1 && number <= 4) return QStringLiteral("/dev/ttyS%1").arg(number - 1);
    if (number >= 5 && number <= 8) return QStringLiteral("/dev/ttyUSB%1").arg(number - 5);
    return QString();
}

QString DeviceFor(SettingsStore& settings, int number) {
    if (number <= 0) return QString();
    const QString stored =
        settings.read(Settings::Ports, QStringLiteral("Com%1").arg(number), QString()).trimmed();
    return stored.isEmpty() ? DefaultDevice(number) : stored;
}

QString PortLabel(SettingsStore& settings, int number) { return PortLabel(number, DeviceFor(settings, number)); }

QString PortLabel(int number, const QString& device) {
    const QString com = QStringLiteral("Com %1").arg(number);
    return device.isEmpty() ? com : QStringLiteral("%1 (%2)").arg(com, device);
}

}  // namespace PortDevices
