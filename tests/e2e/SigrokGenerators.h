#pragma once
// Instruments for libsigrok's drivers, written here from the protocols' public
// descriptions, on a pty of their own (the test program links pty_interposer.cpp so that
// libserialport accepts it).
//
// FS9721 multimeters (2400 8N1): a 14-byte frame, several a second; the high nibble of byte
// n (1 to 14) is n, the low nibble carries the display: byte 1 the RS-232, AUTO, DC, AC
// marks, bytes 2 to 9 four seven-segment digits (two nibbles each; the digit's top bit is the
// minus sign for the first digit, the decimal point before it for the others), bytes 10 to
// 14 the annunciators (byte 12: hold, relative; byte 13: Hz, V, A; byte 14: the maker's own
// marks, which the PeakTech 3330 uses for °F and °C).
//
// Thermocouple loggers of the Center 309 kind (9600 8N1, four channels): the driver polls
// with "A", the logger answers with a 45-byte frame from 0x02 to 0x03; byte 2 holds the
// unit (bit 7: °C, else °F), bytes 8 to 15 the four channels, each a big-endian 16-bit
// count of tenths in two's complement (-12.3 is 0xff85), byte 44 which of them are whole
// degrees instead (all zero here: tenths).

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// What the meter shows in one frame.
struct Fs9721Display {
    enum class Kind { Celsius, Fahrenheit, Volt };
    Kind kind = Kind::Celsius;
    double wert = 0;          // shown with one decimal, -999.9 to 999.9
    bool overload = false;    // "0L"
    bool hold = false;
};

inline QByteArray fs9721Frame(const Fs9721Display& a) {
    static const unsigned char segments[10] = {0x7d, 0x05, 0x5b, 0x1f, 0x27, 0x3e, 0x7e, 0x15, 0x7f, 0x3f};
    unsigned char digit[4];
    if (a.overload) {
        const unsigned char ol[4] = {0x00, 0x7d, 0x68, 0x00};   // " 0L "
        std::copy(ol, ol + 4, digit);
    } else {
        const int tenths = int(std::lround(std::fabs(a.wert) * 10));
        const int places[4] = {tenths / 1000 % 10, tenths / 100 % 10, tenths / 10 % 10, tenths % 10};
        for (int i = 0; i < 4; ++i) digit[i] = segments[places[i]];
        digit[3] |= 0x80;    // the point before the last digit
        if (a.wert < 0) digit[0] |= 0x80;
    }
    unsigned char nibble[14] = {};
    nibble[0] = 0x1;   // RS-232
    for (int i = 0; i < 4; ++i) {
        nibble[1 + 2 * i] = digit[i] >> 4;
        nibble[2 + 2 * i] = digit[i] & 0x0f;
    }
    if (a.hold) nibble[11] |= 0x1;
    if (a.kind == Fs9721Display::Kind::Volt) nibble[12] |= 0x4;
    if (a.kind == Fs9721Display::Kind::Fahrenheit) nibble[13] |= 0x2;
    if (a.kind == Fs9721Display::Kind::Celsius) nibble[13] |= 0x4;
    QByteArray f(14, '\0');
    for (int n = 0; n < 14; ++n) f[n] = char(((n + 1) << 4) | nibble[n]);
    return f;
}

// The logger's answer: the four channels in tenths of a degree (-3276.8 to 3276.7).
inline QByteArray center309Frame(const double (&kanal)[4], bool celsius = true) {
    QByteArray f(45, '\0');
    f[0] = 0x02;
    f[1] = char(celsius ? 0x80 : 0x00);
    for (int i = 0; i < 4; ++i) {
        const auto tenths = static_cast<unsigned short>(static_cast<short>(std::lround(kanal[i] * 10)));
        f[7 + 2 * i] = char((tenths >> 8) & 0xff);
        f[8 + 2 * i] = char(tenths & 0xff);
    }
    f[44] = 0x03;
    return f;
}

// A pty whose master end an instrument writes to from a thread of its own: frame k
// (k = 0, 1, …) every `ms` milliseconds, or, polled, as the answer to the k-th "A" that
// arrives (looked for every `ms`). The slave end stays open in raw mode, so that the line
// keeps its settings while the driver opens and closes it.
class PtyDevice {
public:
    enum class Kind { Streaming, OnRequest };
    PtyDevice(int ms, std::function<QByteArray(int)> frame, Kind kind = Kind::Streaming)
        : ms_(ms), kind_(kind), frame_(std::move(frame)) {
        char name[128] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
        termios t {};
        ::tcgetattr(slave_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave_, TCSANOW, &t);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        name_ = QString::fromLatin1(name);
        thread_ = std::thread([this] { send(); });
    }
    ~PtyDevice() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    bool ok() const { return !name_.isEmpty(); }
    QString port() const { return name_; }
    int sent() const { return sent_; }

private:
    void send() {
        for (int k = 0; running_;) {
            char incoming[256];
            ssize_t n;
            int requests = kind_ == Kind::Streaming ? 1 : 0;
            while ((n = ::read(master_, incoming, sizeof incoming)) > 0)
                if (kind_ == Kind::OnRequest) requests += int(std::count(incoming, incoming + n, 'A'));
            for (; requests > 0; --requests, ++k) {
                const QByteArray f = frame_(k);
                // Nobody reads while the driver closes the port between its look and the
                // acquisition: a frame that does not fit is lost, as on a real line.
                if (::write(master_, f.constData(), size_t(f.size())) == f.size()) sent_ = k + 1;
            }
            ::usleep(useconds_t(ms_) * 1000);
        }
    }

    int ms_;
    Kind kind_;
    std::function<QByteArray(int)> frame_;
    int master_ = -1, slave_ = -1;
    QString name_;
    std::atomic<bool> running_{true};
    std::atomic<int> sent_{0};
    std::thread thread_;
};

// A fixed name for the instrument's port, as udev gives an adapter: a link under /dev/shm/
// (libserialport takes only names under /dev/) that points at a pty, and at another one when
// the instrument comes back. While it points at nothing the port is gone.
class PtyLink {
public:
    PtyLink() : dir_(QStringLiteral("/dev/shm/tkv-pty-XXXXXX")) {}
    bool ok() const { return dir_.isValid(); }
    QString path() const { return dir_.filePath(QStringLiteral("tty")); }
    bool pointAt(const QString& pty) {
        QFile::remove(path());
        return QFile::link(pty, path());
    }
    void remove() { QFile::remove(path()); }

private:
    QTemporaryDir dir_;
};
