#include "platform/qt/QtSerialPort.h"

#include "platform/PortDevices.h"
#include "platform/PortLock.h"

#include <QMetaObject>
#include <QStringList>

namespace {
constexpr int MaxPortNumber = 99;
}

QtSerialPort::QtSerialPort(SettingsStore& settings, QObject* parent) : QObject(parent), store_(settings) {
    connect(&port_, &QSerialPort::readyRead, this, &QtSerialPort::onReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialPort::onError);
}

QtSerialPort::~QtSerialPort() {
    onReceive = nullptr;
    onFatalError = nullptr;
    if (port_.isOpen()) port_.close();
}

// The system's words name no device ("No such file or directory"): the device goes first.
QString QtSerialPort::withDevice(const QString& text) const {
    if (device_.isEmpty() || text.contains(device_)) return text;
    return device_ + QStringLiteral(": ") + text;
}

bool QtSerialPort::fail(const QString& text, bool permission) {
    error_ = text;
    permission_ = permission;
    return false;
}

QString QtSerialPort::deviceName(int number) const { return PortDevices::DeviceFor(store_, number); }

bool QtSerialPort::setPortNumber(int number) {
    if (port_.isOpen()) return fail(tr("Die Schnittstelle ist geöffnet; die Nummer kann nicht geändert werden."));
    if (number < 0 || number > MaxPortNumber) return fail(tr("Ungültige Schnittstellennummer %1.").arg(number));
    number_ = number;
    return true;
}

bool QtSerialPort::parseLine(const QString& text, Line& line, QString& why) {
    const QStringList f = text.split(QLatin1Char(','));
    if (f.size() != 4) {
        why = tr("Ungültige Schnittstellen-Einstellungen \"%1\": erwartet Baudrate,Parität,Datenbits,Stoppbits.").arg(text);
        return false;
    }
    bool ok = false;
    const int baud = f[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0) {
        why = tr("Ungültige Baudrate \"%1\".").arg(f[0].trimmed());
        return false;
    }
    const QString p = f[1].trimmed().toUpper();
    if (p == QLatin1String("N")) line.parity = QSerialPort::NoParity;
    else if (p == QLatin1String("E")) line.parity = QSerialPort::EvenParity;
    else if (p == QLatin1String("O")) line.parity = QSerialPort::OddParity;
    else if (p == QLatin1String("M")) line.parity = QSerialPort::MarkParity;
    else if (p == QLatin1String("S")) line.parity = QSerialPort::SpaceParity;
    else {
        why = tr("Ungültige Parität \"%1\" (N, E, O, M oder S).").arg(f[1].trimmed());
        return false;
    }
    const int data = f[2].trimmed().toInt(&ok);
    if (!ok || data < 5 || data > 8) {
        why = tr("Ungültige Anzahl Datenbits \"%1\" (5 bis 8).").arg(f[2].trimmed());
        return false;
    }
    const QString s = f[3].trimmed();
    if (s == QLatin1String("1")) line.stopBits = QSerialPort::OneStop;
    else if (s == QLatin1String("2")) line.stopBits = QSerialPort::TwoStop;
    else {
        why = tr("Ungültige Anzahl Stoppbits \"%1\" (1 oder 2).").arg(s);
        return false;
    }
    line.baud = baud;
    line.dataBits = static_cast<QSerialPort::DataBits>(data);
    return true;
}

bool QtSerialPort::applyLine() {
    const bool ok = port_.setBaudRate(line_.baud) && port_.setParity(line_.parity) &&
                    port_.setDataBits(line_.dataBits) && port_.setStopBits(line_.stopBits);
    if (!ok) return fail(port_.errorString(), port_.error() == QSerialPort::PermissionError);
    return true;
}

static QSerialPort::FlowControl flowOf(int code) {
    switch (code) {
    case 1: return QSerialPort::SoftwareControl;
    case 2:
    case 3: return QSerialPort::HardwareControl;  // "both": the hardware lines (see header)
    default: return QSerialPort::NoFlowControl;
    }
}

bool QtSerialPort::applyFlow() {
    if (!port_.setFlowControl(flowOf(handshake_))) return fail(port_.errorString());
    return true;
}

void QtSerialPort::applyRts() {
    // Under RTS/CTS flow control the line belongs to the handshake.
    if (port_.isOpen() && flowOf(handshake_) != QSerialPort::HardwareControl) port_.setRequestToSend(rts_);
}

bool QtSerialPort::setSettings(const QString& settings) {
    Line line;
    QString why;
    if (!parseLine(settings, line, why)) return fail(why);
    const Line old = line_;
    line_ = line;
    if (port_.isOpen() && !applyLine()) {
        line_ = old;
        applyLine();
        return false;
    }
    lineSettings_ = settings;
    return true;
}

bool QtSerialPort::setHandshake(int code) {
    if (code < 0 || code > 3) return fail(tr("Ungültiges Protokoll %1 (0 bis 3).").arg(code));
    const int old = handshake_;
    handshake_ = code;
    if (port_.isOpen()) {
        if (!applyFlow()) {
            handshake_ = old;
            return false;
        }
        applyRts();
    }
    return true;
}

bool QtSerialPort::setRts(bool on) {
    rts_ = on;
    applyRts();
    return true;
}

bool QtSerialPort::open() {
    if (port_.isOpen()) return true;
    heldByOther_ = false;
    if (number_ == 0) return fail(tr("Keine Schnittstelle gewählt."));
    const QString device = deviceName(number_);
    if (device.isEmpty())
        return fail(tr("Für Com %1 ist kein Gerät eingetragen (Schnittstellen/Com%1).").arg(number_));
    buffer_.clear();
    readPos_ = 0;
    fatalQueued_ = false;
    device_ = device;
    port_.setPortName(device);
    port_.setBaudRate(line_.baud);
    port_.setParity(line_.parity);
    port_.setDataBits(line_.dataBits);
    port_.setStopBits(line_.stopBits);
    port_.setFlowControl(flowOf(handshake_));
    if (!port_.open(QIODevice::ReadOnly)) {
        const bool denied = port_.error() == QSerialPort::PermissionError;
        QString text = port_.errorString();
        if (text.isEmpty()) text = tr("%1 kann nicht geöffnet werden.").arg(device);
        port_.clearError();
        // The lock of another TKV window: no matter of permissions.
        heldByOther_ = PortLock::heldOf(device, QStringLiteral("tkv"));
        if (heldByOther_) return fail(withDevice(tr("Messgerät wird von einem anderen TKV-Fenster benutzt")));
        return fail(withDevice(text), denied);
    }
    applyRts();
    port_.clearError();
    return true;
}

void QtSerialPort::close() {
    fatalQueued_ = false;
    if (port_.isOpen()) port_.close();
    buffer_.clear();
    readPos_ = 0;
}

void QtSerialPort::takeFromPort() {
    if (port_.isOpen() && port_.bytesAvailable() > 0) {
        if (readPos_ > 0) {
            buffer_.remove(0, readPos_);
            readPos_ = 0;
        }
        buffer_.append(port_.readAll());
    }
}

int QtSerialPort::inBufferCount() {
    takeFromPort();
    return int(buffer_.size() - readPos_);
}

int QtSerialPort::readChar() {
    if (readPos_ >= buffer_.size()) takeFromPort();
    if (readPos_ >= buffer_.size()) return -1;
    const int c = static_cast<unsigned char>(buffer_.at(readPos_++));
    if (readPos_ == buffer_.size()) {
        buffer_.resize(0);  // keeps its memory for the next chunk
        readPos_ = 0;
    }
    return c;
}

void QtSerialPort::clearInput() {
    if (port_.isOpen()) {
        port_.clear(QSerialPort::Input);
        port_.readAll();
    }
    buffer_.clear();
    readPos_ = 0;
}

void QtSerialPort::setReceiveThreshold(int threshold) {
    const int old = threshold_;
    threshold_ = threshold;
    if (old <= 0 && threshold > 0 && inBufferCount() > 0) queueReceive();
}

void QtSerialPort::queueReceive() {
    if (receiveQueued_) return;
    receiveQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            receiveQueued_ = false;
            if (threshold_ > 0 && inBufferCount() > 0 && onReceive) onReceive();
        },
        Qt::QueuedConnection);
}

void QtSerialPort::onReadyRead() {
    takeFromPort();
    if (threshold_ > 0 && buffer_.size() > readPos_ && onReceive) onReceive();
}

void QtSerialPort::onError(QSerialPort::SerialPortError error) {
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError) return;
    if (!port_.isOpen()) return;
    // Closed at once, which ends the flood of read errors. Every readyRead has already
    // moved its bytes into our buffer, so closing loses nothing that arrived.
    fatalText_ = withDevice(port_.errorString());
    port_.close();
    port_.clearError();
    fail(fatalText_);
    // The program hears of it from the event loop, never from inside QSerialPort's own
    // notification (it may well reopen the port from its handler).
    fatalQueued_ = true;
    QMetaObject::invokeMethod(this, &QtSerialPort::handleFatal, Qt::QueuedConnection);
}

void QtSerialPort::handleFatal() {
    if (!fatalQueued_) return;  // closed or reopened by the program meanwhile
    fatalQueued_ = false;
    // What arrived before the device went away is still handed over.
    if (threshold_ > 0 && buffer_.size() > readPos_ && onReceive) onReceive();
    if (onFatalError) onFatalError(fatalText_);
}
