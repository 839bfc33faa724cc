#pragma once
// A real MQTT broker (mosquitto) for the tests, on a free loopback port with its own
// configuration and its own store in a temporary folder, and subscribers as the command
// line client (mosquitto_sub) that print each message as "topic payload".
//
// The broker keeps its sessions across a restart (it saves them when it is stopped), so
// a subscriber with a persistent session misses nothing that was published while it was
// away, and gets nothing twice.
//
// A publisher under test runs on a ManualClock (drive): its attempts, retries, keep-alive
// and end wait take no wall time, while the broker and the bytes on loopback take what
// they take in real time.

#include "doubles/ManualClock.h"
#include "live/MqttSender.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <pwd.h>
#include <unistd.h>

class TestBroker {
public:
    static QString program(const char* name) {
        QString p = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (p.isEmpty()) p = QStandardPaths::findExecutable(QString::fromLatin1(name), {QStringLiteral("/usr/sbin")});
        return p;
    }
    static bool present() {
        return !program("mosquitto").isEmpty() && !program("mosquitto_sub").isEmpty() &&
               !program("mosquitto_pub").isEmpty();
    }

    // extra: more lines for the listener (TLS, logins); without them anyone may publish.
    explicit TestBroker(const QByteArray& extra = "allow_anonymous true\n") {
        QTcpServer free;
        if (free.listen(QHostAddress::LocalHost, 0)) port_ = free.serverPort();
        const passwd* pw = ::getpwuid(::getuid());
        QFile conf(dir_.filePath(QStringLiteral("mosquitto.conf")));
        if (conf.open(QIODevice::WriteOnly)) {
            conf.write("listener " + QByteArray::number(port_) + " 127.0.0.1\n"
                       + extra +
                       "persistence true\n"
                       "persistence_location " + QFile::encodeName(dir_.path()) + "/\n"
                       "autosave_interval 3600\n"
                       "log_dest file " + QFile::encodeName(dir_.filePath(QStringLiteral("broker.log"))) + "\n"
                       "log_type all\n"
                       "user " + QByteArray(pw ? pw->pw_name : "root") + "\n");
        }
    }
    ~TestBroker() { stop(); }

    int port() const { return port_; }
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    bool start() {
        proc_.setStandardErrorFile(QProcess::nullDevice());   // its own log file says what it does
        proc_.start(program("mosquitto"), {QStringLiteral("-c"), dir_.filePath(QStringLiteral("mosquitto.conf"))});
        if (!proc_.waitForStarted(5000)) return false;
        // Ready when it takes a connection.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
            if (s.waitForConnected(200)) return true;
            QTest::qWait(50);
        }
        return false;
    }

    // SIGTERM: the broker saves its sessions and is gone.
    void stop() {
        if (proc_.state() == QProcess::NotRunning) return;
        proc_.terminate();
        if (!proc_.waitForFinished(5000)) {
            proc_.kill();
            proc_.waitForFinished(2000);
        }
    }

    // Publishes one message with the command line client.
    bool send(const QString& topic, const QByteArray& text) {
        QProcess p;
        p.start(program("mosquitto_pub"), {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                                            QString::number(port_), QStringLiteral("-q"), QStringLiteral("1"),
                                            QStringLiteral("-t"), topic, QStringLiteral("-m"), QString::fromUtf8(text)});
        return p.waitForFinished(5000) && p.exitCode() == 0;
    }

    // The retained message of topic ("" when there is none). A witness topic, retained
    // once, is subscribed to after topic: the broker hands the retained messages of one
    // subscription in its order, so once the witness is there, topic's would have been too.
    QByteArray keep(const QString& topic) {
        static const QByteArray witness = "tkvtest/zeuge";
        if (!witnessReady_) {
            QProcess pub;
            pub.start(program("mosquitto_pub"), {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                                                  QString::number(port_), QStringLiteral("-q"), QStringLiteral("1"),
                                                  QStringLiteral("-r"), QStringLiteral("-t"), QString::fromLatin1(witness),
                                                  QStringLiteral("-m"), QStringLiteral("da")});
            witnessReady_ = pub.waitForFinished(10000) && pub.exitCode() == 0;
        }
        QProcess p;
        p.start(program("mosquitto_sub"), {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                                            QString::number(port_), QStringLiteral("-v"), QStringLiteral("-t"), topic,
                                            QStringLiteral("-t"), QString::fromLatin1(witness), QStringLiteral("-W"),
                                            QStringLiteral("10"), QStringLiteral("--retained-only")});
        QByteArray off;
        QByteArray wert;
        const QByteArray header = topic.toUtf8() + ' ';
        bool done = false;
        while (!done && p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(100);
            off += p.readAllStandardOutput();
            for (qsizetype nl; !done && (nl = off.indexOf('\n')) >= 0; off.remove(0, nl + 1)) {
                const QByteArray line = off.left(nl);
                if (line.startsWith(header)) wert = line.mid(header.size()).trimmed();
                else if (line.startsWith(witness + ' ')) done = true;
            }
        }
        p.kill();
        p.waitForFinished(2000);
        return wert;
    }

private:
    QTemporaryDir dir_;
    int port_ = 0;
    QProcess proc_;
    bool witnessReady_ = false;
};

// mosquitto_sub with a persistent session (QoS 1): its lines "topic payload".
class TestSubscriber {
public:
    TestSubscriber(TestBroker& b, const QString& filter, const QString& probe) : b_(b), probe_(probe) {
        proc_.start(TestBroker::program("mosquitto_sub"),
                    {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(b.port()),
                     QStringLiteral("-q"), QStringLiteral("1"), QStringLiteral("-c"), QStringLiteral("-i"),
                     QString::fromLatin1(kId), QStringLiteral("-v"), QStringLiteral("-t"), filter,
                     QStringLiteral("-t"), probe});
        QObject::connect(&proc_, &QProcess::readyReadStandardOutput, [this] { readIn(); });
    }
    ~TestSubscriber() {
        proc_.terminate();
        if (!proc_.waitForFinished(3000)) proc_.kill();
        proc_.waitForFinished(1000);
    }

    // Publishes on the probe topic until the subscriber hears it: then it is subscribed.
    bool ready() {
        for (int i = 0; i < 50; ++i) {
            b_.send(probe_, "bereit");
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 200) {
                QTest::qWait(20);
                for (const QByteArray& z : lines_) {
                    if (z.startsWith(probe_.toUtf8() + ' ')) return true;
                }
            }
        }
        return false;
    }

    // Waits until this subscriber has acknowledged every message the broker sent it at
    // QoS 1 (the broker's log tells both): stopped then, the broker owes it nothing.
    bool acknowledged() const {
        const QByteArray id(kId);
        const QByteArray sent = "Sending PUBLISH to " + id + " (", ack = "Received PUBACK from " + id + " (";
        return QTest::qWaitFor(
            [&] {
                QFile f(b_.path("broker.log"));
                if (!f.open(QIODevice::ReadOnly)) return false;
                int enabled = 0, back = 0;
                for (const QByteArray& z : f.readAll().split('\n')) {
                    if (z.contains(sent) && z.contains(", q1,")) ++enabled;
                    else if (z.contains(ack)) ++back;
                }
                return enabled > 0 && enabled == back;
            },
            20000);
    }

    // Publishes a marker on the probe topic and waits until the subscriber hears it: the
    // broker hands a subscriber its messages in order, so whatever reached the broker
    // before has reached the subscriber by then (a value sent twice among it).
    bool allArrived() {
        const QByteArray marker = "marke-" + QByteArray::number(++markers_);
        if (!b_.send(probe_, marker)) return false;
        const QByteArray line = probe_.toUtf8() + ' ' + marker;
        return QTest::qWaitFor([&] { return lines_.contains(line); }, 20000);
    }

    // The payloads received on topic, in order.
    QList<QByteArray> payloads(const QString& topic) const {
        QList<QByteArray> out;
        const QByteArray header = topic.toUtf8() + ' ';
        for (const QByteArray& z : lines_) {
            if (z.startsWith(header)) out << z.mid(header.size());
        }
        return out;
    }

private:
    static constexpr const char* kId = "tkv-test-abonnent";

    void readIn() {
        rest_ += proc_.readAllStandardOutput();
        int nl;
        while ((nl = rest_.indexOf('\n')) >= 0) {
            lines_ << rest_.left(nl);
            rest_.remove(0, nl + 1);
        }
    }

    TestBroker& b_;
    QString probe_;
    QProcess proc_;
    QByteArray rest_;
    QList<QByteArray> lines_;
    int markers_ = 0;
};

// Waits (real time, generous) until the sender has nothing under way on the network: an
// attempt has been answered, what was handed to the broker is acknowledged.
inline bool networkQuiet(const MqttSender& s, int realMs = 20000) {
    return QTest::qWaitFor([&] { return !s.networkBusy(); }, realMs);
}

// Moves the manual clock on, one timer at a time, while `goOn` holds; before each step
// the network finishes what is under way (networkQuiet), so the clock never overtakes the
// broker. False when the network did not finish, or nothing was left to happen within
// realMs of real time.
inline bool drive(ManualClock& clock, const MqttSender* s, const std::function<bool()>& goOn, int realMs = 20000) {
    while (goOn()) {
        if (s && !networkQuiet(*s, realMs)) return false;
        if (!goOn()) break;
        if (clock.step()) continue;
        if (!QTest::qWaitFor([&] { return !goOn() || (s && s->networkBusy()); }, realMs)) return false;
    }
    return true;
}
