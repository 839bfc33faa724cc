/*
 * Checks how a port number becomes a device path and a label for display. Each row puts at most
 * one entry into a fresh in-memory store, then asks for both results, so a stored path and the
 * built-in default are tested through the same calls.
 */
#include "platform/PortDevices.h"
#include "doubles/MemorySettingsStore.h"

#include <QtTest>

class TstPortDevices : public QObject {
    Q_OBJECT
private slots:
    void devices_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("stored");  // Schnittstellen/ComN, "-" = key absent
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("label");
        QTest::newRow("Com1 default") << 1 << "-" << "/dev/ttyS0" << "Com 1 (/dev/ttyS0)";
        QTest::newRow("Com4 default") << 4 << "-" << "/dev/ttyS3" << "Com 4 (/dev/ttyS3)";
        // Defaults change family after Com4: 4 gives ttyS3, while 5 starts again at ttyUSB0 and 8
        // gives ttyUSB3.
        QTest::newRow("Com5 default") << 5 << "-" << "/dev/ttyUSB0" << "Com 5 (/dev/ttyUSB0)";
        QTest::newRow("Com8 default") << 8 << "-" << "/dev/ttyUSB3" << "Com 8 (/dev/ttyUSB3)";
        QTest::newRow("Com1 stored") << 1 << "/dev/ttyUSB0" << "/dev/ttyUSB0" << "Com 1 (/dev/ttyUSB0)";
        QTest::newRow("stored with blanks") << 2 << " /dev/pts/3 " << "/dev/pts/3" << "Com 2 (/dev/pts/3)";
        // An empty entry counts like an absent one, so the default applies.
        QTest::newRow("stored empty") << 3 << "" << "/dev/ttyS2" << "Com 3 (/dev/ttyS2)";
        // With neither entry nor default the device is empty and the label drops its parentheses.
        QTest::newRow("Com9 without key") << 9 << "-" << "" << "Com 9";
        QTest::newRow("Com9 stored") << 9 << "/dev/ttyACM0" << "/dev/ttyACM0" << "Com 9 (/dev/ttyACM0)";
        QTest::newRow("no port") << 0 << "-" << "" << "Com 0";
    }
    void devices() {
        QFETCH(int, number);
        QFETCH(QString, stored);
        QFETCH(QString, device);
        QFETCH(QString, label);
        MemorySettingsStore store;
        // The in-memory store joins section and key with a bar, for example "Schnittstellen|Com2".
        if (stored != QLatin1String("-")) store.values[QStringLiteral("Schnittstellen|Com%1").arg(number)] = stored;
        QCOMPARE(PortDevices::DeviceFor(store, number), device);
        QCOMPARE(PortDevices::PortLabel(store, number), label);
    }
};

QTEST_GUILESS_MAIN(TstPortDevices)
#include "tst_portdevices.moc"
