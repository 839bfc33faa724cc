#pragma once
// The serial line as the program sees it: a port number 1..8 (0 = none), a line-settings
// string "1200,N,8,1", a handshake code 0-3, the RTS line, and a receive side that
// delivers single characters and raises a receive event while the threshold is 1.
// The program only ever reads from the instrument.

#include <QByteArray>
#include <QString>
#include <functional>

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Configuration. A failing call returns false; errorText() then describes the failure
    // in the platform's own words.
    virtual bool setPortNumber(int number) = 0;      // 0 = no port; fails while open
    virtual int portNumber() const = 0;
    virtual QString deviceName(int number) const = 0; // device behind "Com N"
    virtual bool setSettings(const QString& settings) = 0;
    virtual QString settings() const = 0;
    virtual bool setHandshake(int code) = 0;          // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both
    virtual bool setRts(bool on) = 0;
    virtual void setInputLength(int length) = 0;      // characters per read; 0 = all waiting
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Receive side.
    virtual int inBufferCount() = 0;                  // characters waiting
    virtual int readChar() = 0;                       // next waiting character, -1 when none
    virtual void clearInput() = 0;                    // discards everything waiting
    virtual void setReceiveThreshold(int threshold) = 0; // 0 = no receive events, 1 = events on
    virtual int receiveThreshold() const = 0;

    // Failures.
    virtual QString errorText() const = 0;
    virtual bool errorIsPermission() const = 0;      // access denied (the dialout group on Linux)
    // The last open() failed because another running TKV window holds the port.
    virtual bool heldByOtherTkv() const { return false; }

    // Events, raised on the user-interface thread.
    std::function<void()> onReceive;                  // characters arrived while the threshold is 1
    std::function<void(const QString&)> onFatalError; // the device went away (adapter unplugged)
};
