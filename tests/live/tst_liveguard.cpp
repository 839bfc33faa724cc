// The live service's guards: a request head's deadline, the Host header without a token,
// the warning for a service open to the network.
#include "LiveTestClient.h"
#include "LiveTestService.h"

#include "live/LiveOptions.h"

#include <QtTest>

class TstLiveGuard : public QObject {
    Q_OBJECT

private slots:
    void headDeadline();
    void hostCheck_data();
    void hostCheck();
    void hostOfTheListenAddress();
    void networkWarning();
};

void TstLiveGuard::headDeadline() {
    LiveLimits g;
    g.headTimeMs = 400;
    Service d({}, g);
    QVERIFY(d.ok);
    const LiveConnections& watch = *d.d->connections();
    // Writes bytes and waits (real time, generous) until the guard has taken them in; the
    // deadline runs on the service's clock, which only the test moves.
    auto send = [&](QTcpSocket& s, const QByteArray& bytes) {
        const qint64 before = watch.headerBytesTotal();
        s.write(bytes);
        s.flush();
        return QTest::qWaitFor([&] { return watch.headerBytesTotal() >= before + bytes.size(); }, 10000);
    };
    // A head that trickles in, a byte every 50 ms, ends at its deadline with 408, though
    // its bytes keep coming.
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, d.port);
    QVERIFY(s.waitForConnected(3000));
    const QByteArray header = "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Fuellung: " + QByteArray(200, 'a');
    const std::int64_t start = d.clock.elapsedMs();
    for (int i = 0; i < 8; ++i) {
        QVERIFY(send(s, header.mid(i, 1)));
        d.clock.advance(i < 7 ? 50 : 49);
    }
    // At 399 ms after the first byte the guard still takes the head in (what comes after
    // its answer it drops uncounted)...
    QVERIFY(send(s, header.mid(8, 1)));
    // ...at 400 it answers; the bytes that keep coming change nothing.
    d.clock.advance(1);
    QCOMPARE(d.clock.elapsedMs() - start, 400);
    s.write(header.mid(9, 20));
    QByteArray readBack;
    QTRY_VERIFY_WITH_TIMEOUT((readBack += s.readAll()).contains("vollst"), 10000);
    QVERIFY2(readBack.startsWith("HTTP/1.1 408 Request Timeout\r\n"), readBack.constData());
    QVERIFY(readBack.contains("\r\nConnection: close\r\n"));
    QVERIFY(readBack.endsWith("\r\n\r\nAnfragekopf nicht in 400 ms vollst\xc3\xa4ndig.\n"));
    QCOMPARE(split(readBack).headerValue("Content-Length").toInt(), split(readBack).content.size());
    QTRY_COMPARE(s.state(), QAbstractSocket::UnconnectedState);
    QTRY_COMPARE(d.d->connections()->openCount(), 0);

    // A head in pieces inside the deadline is served; so is the next request of the
    // connection, sent after a silence longer than the deadline: the clock starts at a
    // head's first byte.
    QTcpSocket k;
    k.connectToHost(QHostAddress::LocalHost, d.port);
    QVERIFY(k.waitForConnected(3000));
    QTRY_COMPARE(d.d->connections()->openCount(), 1);
    d.clock.advance(500);
    for (const char* part : {"GET /api/state HTTP/1.1\r\n", "Host: 127.0.0.1\r\n", "\r\n"}) {
        QVERIFY(send(k, part));
        d.clock.advance(199);
    }
    readBack.clear();
    QTRY_VERIFY_WITH_TIMEOUT((readBack += k.readAll()).count("HTTP/1.1 200") == 1, 10000);
    d.clock.advance(500);
    QVERIFY(send(k, "GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    QTRY_VERIFY_WITH_TIMEOUT((readBack += k.readAll()).count("HTTP/1.1 200") == 2, 10000);
    QVERIFY(!readBack.contains("408"));
    QCOMPARE(k.state(), QAbstractSocket::ConnectedState);
}

void TstLiveGuard::hostCheck_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("ohneToken");     // status with no token set
    QTest::addColumn<int>("mitToken");      // with a token set and sent
    QTest::addColumn<int>("tokenFehlt");    // with a token set, not sent
    auto host = [](const char* h) { return QByteArray("Host: ") + h + "\r\n"; };
    QTest::newRow("IPv4 mit Port") << host("127.0.0.1:8080") << 200 << 200 << 401;
    QTest::newRow("IPv4") << host("127.0.0.1") << 200 << 200 << 401;
    QTest::newRow("127/8") << host("127.8.9.10:80") << 200 << 200 << 401;
    QTest::newRow("IPv6") << host("[::1]:8080") << 200 << 200 << 401;
    QTest::newRow("IPv6 ohne Port") << host("[::1]") << 200 << 200 << 401;
    QTest::newRow("localhost") << host("localhost:8080") << 200 << 200 << 401;
    QTest::newRow("LocalHost") << host("LocalHost") << 200 << 200 << 401;
    QTest::newRow("NAME.localhost") << host("tkv.localhost:8080") << 200 << 200 << 401;
    QTest::newRow("fremd") << host("evil.example") << 403 << 200 << 401;
    QTest::newRow("fremd mit Port") << host("evil.example:8080") << 403 << 200 << 401;
    QTest::newRow("localhost vorn") << host("localhost.evil.example") << 403 << 200 << 401;
    QTest::newRow("localhost hinten") << host("evillocalhost") << 403 << 200 << 401;
    QTest::newRow("Adresse vorn") << host("127.0.0.1.nip.io") << 403 << 200 << 401;
    QTest::newRow("andere Adresse") << host("192.168.1.5:8080") << 403 << 200 << 401;
    QTest::newRow("IPv6 ohne Klammern") << host("::1") << 403 << 200 << 401;
    QTest::newRow("IPv4 in Klammern") << host("[127.0.0.1]") << 403 << 200 << 401;
    QTest::newRow("Port kein Port") << host("localhost:http") << 403 << 200 << 401;
    QTest::newRow("leer") << host("") << 403 << 200 << 401;
    QTest::newRow("ohne Host") << QByteArray() << 403 << 200 << 401;
    QTest::newRow("zweimal") << host("127.0.0.1") + host("evil.example") << 403 << 200 << 401;
}

void TstLiveGuard::hostCheck() {
    QFETCH(QByteArray, header);
    Service without;
    Service with("geheim");
    QVERIFY(without.ok && with.ok);
    auto request = [&](quint16 port, const QByteArray& extra) {
        return raw(port, "GET /api/state HTTP/1.1\r\n" + header + extra + "Connection: close\r\n\r\n");
    };
    const HttpResponse a = request(without.port, {});
    QTEST(a.status, "ohneToken");
    if (a.status == 403) {
        QVERIFY(a.to);
        QVERIFY(!a.content.contains('{'));
        QVERIFY2(a.content.startsWith("Fremder Host-Name"), a.content.constData());
    }
    QTEST(request(with.port, "Authorization: Bearer geheim\r\n").status, "mitToken");
    QTEST(request(with.port, {}).status, "tokenFehlt");
}

void TstLiveGuard::hostOfTheListenAddress() {
    const QHostAddress lan(QStringLiteral("192.168.1.5"));
    const QHostAddress local(QStringLiteral("10.0.0.7"));
    // Listening on one address: that address, by its own name.
    QVERIFY(HostAllowed("192.168.1.5:8080", lan, lan));
    QVERIFY(HostAllowed("192.168.1.5", lan, lan));
    QVERIFY(!HostAllowed("laborrechner:8080", lan, lan));
    QVERIFY(!HostAllowed("192.168.1.6:8080", lan, lan));
    // Listening everywhere: the address the request came to (also as IPv4 in IPv6), not
    // the wildcard.
    const QHostAddress all(QHostAddress::Any);
    QVERIFY(HostAllowed("10.0.0.7:8080", all, local));
    QVERIFY(HostAllowed("10.0.0.7:8080", all, QHostAddress(QStringLiteral("::ffff:10.0.0.7"))));
    QVERIFY(HostAllowed("[fe80::1]:8080", all, QHostAddress(QStringLiteral("fe80::1"))));
    QVERIFY(!HostAllowed("192.168.1.5:8080", all, local));
    QVERIFY(!HostAllowed("0.0.0.0:8080", QHostAddress(QHostAddress::AnyIPv4), local));
    QVERIFY(!HostAllowed("[::]:8080", all, local));
}

void TstLiveGuard::networkWarning() {
    LiveSetting e;
    QVERIFY(NetworkWarning(e, QStringLiteral("127.0.0.1:8080")).isEmpty());   // no service
    e.enabled = true;
    QString error;
    for (const char* only : {"8080", "127.0.0.2:8080", "[::1]:8080"}) {
        QVERIFY(ReadListen(QLatin1String(only), e.where, error));
        QVERIFY2(NetworkWarning(e, QLatin1String(only)).isEmpty(), only);
    }
    for (const char* network : {"0.0.0.0:8080", "[::]:8080", "192.168.1.5:8080"}) {
        QVERIFY(ReadListen(QLatin1String(network), e.where, error));
        e.token.clear();
        const QString w = NetworkWarning(e, QStringLiteral("[::]:41234"));
        QVERIFY2(w.startsWith(QStringLiteral("Warnung: Die Fernanzeige auf [::]:41234 ist ohne Schlüssel aus dem Netz "
                                             "erreichbar")),
                 qPrintable(w));
        QVERIFY(w.contains(QStringLiteral("--listen-token-file")));
        e.token = "geheim";
        QVERIFY2(NetworkWarning(e, QLatin1String(network)).isEmpty(), network);
    }
}

QTEST_GUILESS_MAIN(TstLiveGuard)
#include "tst_liveguard.moc"
