#pragma once
// A real MQTT broker (mosquitto) for the tests, on a free loopback port with its own
// configuration and its own store in a temporary folder, and subscribers as the command
// line client (mosquitto_sub) that print each message as "topic payload".
//
// The broker keeps its sessions across a restart (it saves them when it is stopped), so
// a subscriber with a persistent session misses nothing that was published while it was
// away, and gets nothing twice.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

class TestBroker {
public:
    static QString programm(const char* name) {
        QString p = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (p.isEmpty()) p = QStandardPaths::findExecutable(QString::fromLatin1(name), {QStringLiteral("/usr/sbin")});
        return p;
    }
    static bool vorhanden() {
        return !programm("mosquitto").isEmpty() && !programm("mosquitto_sub").isEmpty() &&
               !programm("mosquitto_pub").isEmpty();
    }

    // zusatz: more lines for the listener (TLS, logins); without them anyone may publish.
    explicit TestBroker(const QByteArray& zusatz = "allow_anonymous true\n") {
        QTcpServer frei;
        if (frei.listen(QHostAddress::LocalHost, 0)) port_ = frei.serverPort();
        const passwd* pw = ::getpwuid(::getuid());
        QFile conf(dir_.filePath(QStringLiteral("mosquitto.conf")));
        if (conf.open(QIODevice::WriteOnly)) {
            conf.write("listener " + QByteArray::number(port_) + " 127.0.0.1\n"
                       + zusatz +
                       "persistence true\n"
                       "persistence_location " + QFile::encodeName(dir_.path()) + "/\n"
                       "autosave_interval 3600\n"
                       "log_dest file " + QFile::encodeName(dir_.filePath(QStringLiteral("broker.log"))) + "\n"
                       "user " + QByteArray(pw ? pw->pw_name : "root") + "\n");
        }
    }
    ~TestBroker() { stoppen(); }

    int port() const { return port_; }
    QString pfad(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    bool starten() {
        proc_.setStandardErrorFile(QProcess::nullDevice());   // its own log file says what it does
        proc_.start(programm("mosquitto"), {QStringLiteral("-c"), dir_.filePath(QStringLiteral("mosquitto.conf"))});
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
    void stoppen() {
        if (proc_.state() == QProcess::NotRunning) return;
        proc_.terminate();
        if (!proc_.waitForFinished(5000)) {
            proc_.kill();
            proc_.waitForFinished(2000);
        }
    }

    // Publishes one message with the command line client.
    bool senden(const QString& thema, const QByteArray& text) {
        QProcess p;
        p.start(programm("mosquitto_pub"), {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                                            QString::number(port_), QStringLiteral("-q"), QStringLiteral("1"),
                                            QStringLiteral("-t"), thema, QStringLiteral("-m"), QString::fromUtf8(text)});
        return p.waitForFinished(5000) && p.exitCode() == 0;
    }

    // The retained message of thema ("" when there is none).
    QByteArray behalten(const QString& thema) {
        QProcess p;
        p.start(programm("mosquitto_sub"), {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                                            QString::number(port_), QStringLiteral("-t"), thema, QStringLiteral("-C"),
                                            QStringLiteral("1"), QStringLiteral("-W"), QStringLiteral("2"),
                                            QStringLiteral("--retained-only")});
        p.waitForFinished(5000);
        return p.readAllStandardOutput().trimmed();
    }

private:
    QTemporaryDir dir_;
    int port_ = 0;
    QProcess proc_;
};

// mosquitto_sub with a persistent session (QoS 1): its lines "topic payload".
class TestAbonnent {
public:
    TestAbonnent(TestBroker& b, const QString& filter, const QString& probe) : b_(b), probe_(probe) {
        proc_.start(TestBroker::programm("mosquitto_sub"),
                    {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(b.port()),
                     QStringLiteral("-q"), QStringLiteral("1"), QStringLiteral("-c"), QStringLiteral("-i"),
                     QStringLiteral("tkv-test-abonnent"), QStringLiteral("-v"), QStringLiteral("-t"), filter,
                     QStringLiteral("-t"), probe});
        QObject::connect(&proc_, &QProcess::readyReadStandardOutput, [this] { lesen(); });
    }
    ~TestAbonnent() {
        proc_.terminate();
        if (!proc_.waitForFinished(3000)) proc_.kill();
        proc_.waitForFinished(1000);
    }

    // Publishes on the probe topic until the subscriber hears it: then it is subscribed.
    bool bereit() {
        for (int i = 0; i < 50; ++i) {
            b_.senden(probe_, "bereit");
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 200) {
                QTest::qWait(20);
                for (const QByteArray& z : zeilen_) {
                    if (z.startsWith(probe_.toUtf8() + ' ')) return true;
                }
            }
        }
        return false;
    }

    // The payloads received on thema, in order.
    QList<QByteArray> nutzlasten(const QString& thema) const {
        QList<QByteArray> out;
        const QByteArray kopf = thema.toUtf8() + ' ';
        for (const QByteArray& z : zeilen_) {
            if (z.startsWith(kopf)) out << z.mid(kopf.size());
        }
        return out;
    }

private:
    void lesen() {
        rest_ += proc_.readAllStandardOutput();
        int nl;
        while ((nl = rest_.indexOf('\n')) >= 0) {
            zeilen_ << rest_.left(nl);
            rest_.remove(0, nl + 1);
        }
    }

    TestBroker& b_;
    QString probe_;
    QProcess proc_;
    QByteArray rest_;
    QList<QByteArray> zeilen_;
};
