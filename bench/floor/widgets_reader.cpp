// The least a Qt Widgets program does with the instrument's stream: the application object,
// a window with one label, a serial port on its event loop and, per record, readyRead,
// readAll and the last record shown in the label. bench_program_memory runs it on the same
// stream as the program, so the program's figures stand beside what Qt's widgets, the
// platform plugin and the serial port alone cost on the same machine.
// Usage: bench_floor_widgets --port DEVICE
#include <QApplication>
#include <QLabel>
#include <QSerialPort>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype i = args.indexOf(QStringLiteral("--port"));
    if (i < 0 || i + 1 >= args.size()) {
        std::fputs("Aufruf: bench_floor_widgets --port GERÄT\n", stderr);
        return 2;
    }
    QSerialPort port(args.at(i + 1));
    if (!port.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(port.portName()), qUtf8Printable(port.errorString()));
        return 3;
    }
    QLabel label(QStringLiteral("–"));
    label.resize(400, 100);
    label.show();
    QByteArray line;
    QObject::connect(&port, &QSerialPort::readyRead, [&] {
        line += port.readAll();
        const qsizetype end = line.lastIndexOf('\n');
        if (end < 0) return;
        const qsizetype begin = line.lastIndexOf('\n', end - 1) + 1;
        label.setText(QString::fromLatin1(line.mid(begin, end - begin)).trimmed());
        line.remove(0, end + 1);
    });
    return app.exec();
}
