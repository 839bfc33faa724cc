#pragma once
// Which device stands behind "Com N". The settings key Schnittstellen/ComN names it
// (e.g. Com1=/dev/ttyUSB0); without that key Com1..Com4 are /dev/ttyS0..3 and
// Com5..Com8 are /dev/ttyUSB0..3. Other numbers have a device only through the key.

#include <QString>

class SettingsStore;

namespace PortDevices {

// Device of port N when the settings name none; empty for numbers outside 1..8.
QString DefaultDevice(int number);

// Device of port N: the settings key Schnittstellen/ComN (blanks around it ignored),
// else the default. Empty when port N has no device (and for 0 = no port).
QString DeviceFor(SettingsStore& settings, int number);

// Text of a port entry in the dialogs: "Com 1 (/dev/ttyS0)", or "Com 9" without a device.
QString PortLabel(int number, const QString& device);
QString PortLabel(SettingsStore& settings, int number);

}  // namespace PortDevices
