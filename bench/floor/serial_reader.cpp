// The least a Qt program does with the instrument's stream: the application object, a
// serial port on its event loop and, per record, readyRead and readAll. bench_record runs
// it on the same stream as tkv-record, so the recorder's figures stand beside what Qt's
// own event loop and serial port cost on the same machine.
// Usage: bench_floor_serial --port DEVICE
#include <QCoreApplication>
#include <QSerialPort>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_NO_GLIB", "1");   // the dispatcher tkv-record uses
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype i = args.indexOf(QStringLiteral("--port"));
    if (i < 0 || i + 1 >= args.size()) {
        std::fputs("Aufruf: bench_floor_serial --port GERÄT\n", stderr);
        return 2;
    }
    QSerialPort port(args.at(i + 1));
    if (!port.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(port.portName()), qUtf8Printable(port.errorString()));
        return 3;
    }
    qint64 bytes = 0;
    QObject::connect(&port, &QSerialPort::readyRead, [&] { bytes += port.readAll().size(); });
    return app.exec();
}
