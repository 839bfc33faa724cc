#pragma once
// Serial port double: bytes fed by the test wait in an input buffer; configuration calls
// are recorded and can be made to fail with a chosen error text.

#include "platform/SerialPort.h"

#include <QSet>
#include <QStringList>

class FakeSerialPort : public SerialPort {
public:
    // --- test controls ---
    QSet<int> missingPorts;         // port numbers whose open() fails with "No such file or directory"
    QSet<int> busyPorts;            // open() fails with "Device or resource busy"
    QSet<int> deniedPorts;          // open() fails with "Permission denied"
    QSet<int> heldPorts;            // open() fails: another TKV window holds the port
    bool rejectSettings = false;    // setSettings() fails
    bool rejectHandshake = false;   // setHandshake() fails
    QStringList calls;              // every configuration call, e.g. "open 3", "settings 1200,N,8,1"

    // Puts bytes into the input buffer and raises the receive event when the threshold is 1.
    void feed(const QByteArray& bytes) {
        input_.append(bytes);
        if (threshold_ > 0 && onReceive) onReceive();
    }
    // Replaces everything waiting by `bytes` without raising a receive event.
    void load(const QByteArray& bytes) {
        input_ = bytes;
        pos_ = 0;
    }
    void failFatally(const QString& text) {
        if (onFatalError) onFatalError(text);
    }
    int inputLength() const { return inputLength_; }
    bool rts() const { return rts_; }
    int handshake() const { return handshake_; }

    // --- SerialPort ---
    bool setPortNumber(int number) override {
        calls << QStringLiteral("port %1").arg(number);
        if (open_) return fail(QStringLiteral("Port is open"));
        port_ = number;
        return true;
    }
    int portNumber() const override { return port_; }
    QString deviceName(int number) const override { return QStringLiteral("/dev/fake%1").arg(number); }
    bool setSettings(const QString& s) override {
        calls << QStringLiteral("settings %1").arg(s);
        if (rejectSettings) return fail(QStringLiteral("Invalid line settings"));
        settings_ = s;
        return true;
    }
    QString settings() const override { return settings_; }
    bool setHandshake(int code) override {
        calls << QStringLiteral("handshake %1").arg(code);
        if (rejectHandshake) return fail(QStringLiteral("Unsupported flow control"));
        handshake_ = code;
        return true;
    }
    bool setRts(bool on) override {
        calls << QStringLiteral("rts %1").arg(on ? 1 : 0);
        rts_ = on;
        return true;
    }
    void setInputLength(int length) override { inputLength_ = length; }
    bool open() override {
        calls << QStringLiteral("open %1").arg(port_);
        held_ = heldPorts.contains(port_);
        if (held_) return fail(QStringLiteral("Messgerät wird von einem anderen TKV-Fenster benutzt"));
        if (port_ == 0) return fail(QStringLiteral("No port"));
        if (missingPorts.contains(port_)) return fail(QStringLiteral("No such file or directory"));
        if (busyPorts.contains(port_)) return fail(QStringLiteral("Device or resource busy"));
        if (deniedPorts.contains(port_)) { permission_ = true; return fail(QStringLiteral("Permission denied")); }
        open_ = true;
        return true;
    }
    void close() override {
        calls << QStringLiteral("close");
        open_ = false;
    }
    bool isOpen() const override { return open_; }
    int inBufferCount() override { return int(input_.size() - pos_); }
    int readChar() override {
        if (pos_ >= input_.size()) return -1;
        const int c = static_cast<unsigned char>(input_.at(pos_++));
        if (pos_ == input_.size()) {   // everything read: start the buffer afresh
            input_.clear();
            pos_ = 0;
        }
        return c;
    }
    void clearInput() override {
        input_.clear();
        pos_ = 0;
    }
    void setReceiveThreshold(int t) override { threshold_ = t; }
    int receiveThreshold() const override { return threshold_; }
    QString errorText() const override { return error_; }
    bool errorIsPermission() const override { return permission_; }
    bool heldByOtherTkv() const override { return held_; }

private:
    bool fail(const QString& text) {
        error_ = text;
        return false;
    }
    QByteArray input_;
    qsizetype pos_ = 0;   // next character to read
    int port_ = 0, handshake_ = 0, inputLength_ = 0, threshold_ = 1;
    bool rts_ = false, open_ = false, permission_ = false, held_ = false;
    QString settings_ = QStringLiteral("9600,N,8,1");
    QString error_;
};
