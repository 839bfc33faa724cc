#pragma once
// The serial port over QSerialPort. Port number N opens the device that
// PortDevices::DeviceFor names (settings key Schnittstellen/ComN or the default).
//
// Received bytes are moved from QSerialPort into our own buffer on every readyRead;
// the program takes them out one character at a time. While the receive threshold is 1
// onReceive is raised after every chunk that arrived, so a record is handled as soon as
// its line feed is here. With threshold 0 bytes only collect; switching back to 1 with
// bytes waiting raises onReceive once more (queued), so nothing waits for the next chunk.
//
// Handshake codes: 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 "both". A port can run only one kind
// of flow control here, so 3 runs RTS/CTS: the hardware lines protect the receiver
// without depending on the data stream; XON/XOFF is never needed because nothing is sent.
//
// A device that goes away (ResourceError, or the ReadError flood a pty gives when its
// other end closes) is fatal: the port is closed at once, inside the error report, and
// onFatalError is raised once from the event loop right after. Bytes still buffered are
// handed to onReceive first. An open() or close() by the program in between cancels the
// report (the program has taken the port in hand again).

#include "platform/SerialPort.h"

#include <QObject>
#include <QSerialPort>

class SettingsStore;

class QtSerialPort : public QObject, public SerialPort {
    Q_OBJECT
public:
    explicit QtSerialPort(SettingsStore& settings, QObject* parent = nullptr);
    ~QtSerialPort() override;

    bool setPortNumber(int number) override;
    int portNumber() const override { return number_; }
    QString deviceName(int number) const override;
    bool setSettings(const QString& settings) override;
    QString settings() const override { return lineSettings_; }
    bool setHandshake(int code) override;
    bool setRts(bool on) override;
    void setInputLength(int length) override { inputLength_ = length; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return port_.isOpen(); }

    int inBufferCount() override;
    int readChar() override;
    void clearInput() override;
    void setReceiveThreshold(int threshold) override;
    int receiveThreshold() const override { return threshold_; }

    QString errorText() const override { return error_; }
    bool errorIsPermission() const override { return permission_; }
    bool heldByOtherTkv() const override { return heldByOther_; }

    int handshake() const { return handshake_; }
    bool rts() const { return rts_; }

    // Line settings "baud,parity,data,stop" taken apart; false with a German reason when
    // the text is not a usable setting.
    struct Line {
        qint32 baud = 9600;
        QSerialPort::Parity parity = QSerialPort::NoParity;
        QSerialPort::DataBits dataBits = QSerialPort::Data8;
        QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    };
    static bool parseLine(const QString& text, Line& line, QString& why);

private:
    bool fail(const QString& text, bool permission = false);
    QString withDevice(const QString& text) const;
    bool applyLine();
    bool applyFlow();
    void applyRts();
    void takeFromPort();
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void handleFatal();
    void queueReceive();

    SettingsStore& store_;
    QSerialPort port_;
    int number_ = 0;
    QString lineSettings_ = QStringLiteral("9600,N,8,1");
    Line line_;
    int handshake_ = 0;
    bool rts_ = false;
    int inputLength_ = 0;
    int threshold_ = 1;

    QByteArray buffer_;
    qsizetype readPos_ = 0;
    bool receiveQueued_ = false;

    bool fatalQueued_ = false;
    QString fatalText_;
    QString device_;   // the device last opened or tried

    QString error_;
    bool permission_ = false;
    bool heldByOther_ = false;
};
