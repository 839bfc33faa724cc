// The live service's guards: a request head's deadline, the Host header without a token,
// the warning for a service open to the network; the error bodies in the language the
// client asks for.
#include "LiveTestClient.h"
#include "LiveTestService.h"

#include "live/LiveLanguage.h"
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
    void answerLanguage_data();
    void answerLanguage();
    void errorBodies_data();
    void errorBodies();
    void headFaultsInTheAskedLanguage();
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

void TstLiveGuard::answerLanguage_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("english");
    QTest::newRow("none") << QByteArray() << false;
    QTest::newRow("en") << QByteArray("en") << true;
    QTest::newRow("EN-gb") << QByteArray("EN-gb") << true;
    QTest::newRow("browser, English") << QByteArray("en-US,en;q=0.9,de;q=0.8") << true;
    QTest::newRow("browser, German") << QByteArray("de-DE,de;q=0.9,en-US;q=0.8,en;q=0.7") << false;
    QTest::newRow("blanks") << QByteArray("  en-US ; q=1 , de ;q=0.5") << true;
    QTest::newRow("weights over order") << QByteArray("de;q=0.5, en;q=0.8") << true;
    QTest::newRow("first of equals") << QByteArray("de, en") << false;
    QTest::newRow("en not wanted") << QByteArray("en;q=0, fr") << false;
    QTest::newRow("only en, not wanted") << QByteArray("en;q=0") << false;
    QTest::newRow("weight not understood") << QByteArray("en;q=x, de;q=0.1") << false;
    QTest::newRow("weight above 1") << QByteArray("en;q=2, de;q=0.1") << false;
    QTest::newRow("weight too long") << QByteArray("en;q=0.12345, de;q=0.1") << false;
    QTest::newRow("eng is not en") << QByteArray("eng, de;q=0.1") << false;
    QTest::newRow("any") << QByteArray("*") << false;
    QTest::newRow("empty entries") << QByteArray(",,;q=1, en") << true;
    QTest::newRow("French, then English") << QByteArray("fr-CH, fr;q=0.9, en;q=0.8") << false;
    // Outside input is read only so far.
    const QByteArray french = "fr;q=0.1;";
    QTest::newRow("en past the bytes read") << french + QByteArray(AcceptLanguageMax - french.size(), 'p') + ",en" << false;
    QTest::newRow("en within the bytes read") << french + QByteArray(AcceptLanguageMax - french.size() - 3, 'p') + ",en" << true;
    QByteArray many;
    for (int i = 0; i < AcceptLanguageEntries; ++i) many += "fr;q=0.1,";
    QTest::newRow("en past the entries read") << many + "en" << false;
    QTest::newRow("en within the entries read") << many.left(many.size() - 9) + "en" << true;
}

void TstLiveGuard::answerLanguage() {
    QFETCH(QByteArray, header);
    QFETCH(bool, english);
    QCOMPARE(AnswerInEnglish(header), english);
    // The scanner of a head as its bytes come finds the same in the first such header only.
    for (const QByteArray& head : {"GET / HTTP/1.1\r\nHost: x\r\nAccept-Language: " + header + "\r\nAccept-Language: de\r\n",
                                   "GET / HTTP/1.1\r\naccept-LANGUAGE:" + header + "\r\nX-Accept-Language: en\r\n"}) {
        AcceptLanguageScanner scan;
        for (const char c : head) scan.add(c);
        QCOMPARE(scan.english(), english);
    }
}

void TstLiveGuard::errorBodies_data() {
    QTest::addColumn<QByteArray>("request");   // the head's first line and its own fields
    QTest::addColumn<bool>("token");
    QTest::addColumn<QByteArray>("language");  // the Accept-Language header, if any
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    const QByteArray local = "Host: 127.0.0.1\r\n";
    const struct {
        const char* name;
        QByteArray request;
        bool token;
        int status;
        QByteArray german, english;
    } faults[] = {
        {"404", "GET /nichts HTTP/1.1\r\n" + local, false, 404, "Nicht gefunden.\n", "Not found.\n"},
        {"403", "GET /api/state HTTP/1.1\r\nHost: evil.example\r\n", false, 403,
         "Fremder Host-Name: ohne Schl\xc3\xbcssel antwortet die Fernanzeige nur unter localhost oder ihrer IP-Adresse.\n",
         "Foreign host name: without a key the live view answers only under localhost or its IP address.\n"},
        {"405", "POST /api/state HTTP/1.1\r\n" + local + "Content-Length: 0\r\n", false, 405, "Nur GET und HEAD.\n",
         "Only GET and HEAD.\n"},
        {"401", "GET /api/state HTTP/1.1\r\n" + local, true, 401, "Schl\xc3\xbcssel fehlt oder falsch.\n",
         "Key missing or wrong.\n"},
    };
    for (const auto& f : faults) {
        QTest::addRow("%s without the header", f.name) << f.request << f.token << QByteArray() << f.status << f.german;
        QTest::addRow("%s German", f.name) << f.request << f.token << QByteArray("de-DE,de;q=0.9,en;q=0.8") << f.status << f.german;
        QTest::addRow("%s French", f.name) << f.request << f.token << QByteArray("fr") << f.status << f.german;
        QTest::addRow("%s English", f.name) << f.request << f.token << QByteArray("en-US,en;q=0.9") << f.status << f.english;
        QTest::addRow("%s English, small letters", f.name) << f.request << f.token << QByteArray("en") << f.status << f.english;
    }
}

void TstLiveGuard::errorBodies() {
    QFETCH(QByteArray, request);
    QFETCH(bool, token);
    QFETCH(QByteArray, language);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    Service d(token ? QByteArray("geheim") : QByteArray());
    QVERIFY(d.ok);
    const QByteArray field = language.isNull() ? QByteArray() : "Accept-Language: " + language + "\r\n";
    const HttpResponse a = raw(d.port, request + field + "Connection: close\r\n\r\n");
    QCOMPARE(a.status, status);
    QCOMPARE(a.content, body);
    QCOMPARE(a.headerValue("Content-Length").toInt(), body.size());
    QCOMPARE(a.headerValue("Content-Type"), QByteArray("text/plain; charset=utf-8"));
    // The headers do not change with the language: the same answer without the field has
    // the same ones.
    const HttpResponse plain = raw(d.port, request + "Connection: close\r\n\r\n");
    QByteArrayList fields = a.header.split('\n'), plainFields = plain.header.split('\n');
    for (QByteArrayList* l : {&fields, &plainFields})
        l->erase(std::remove_if(l->begin(), l->end(), [](const QByteArray& f) { return f.startsWith("Content-Length"); }), l->end());
    QCOMPARE(fields, plainFields);
}

void TstLiveGuard::headFaultsInTheAskedLanguage() {
    LiveLimits g;
    g.headTimeMs = 400;
    Service d({}, g);
    QVERIFY(d.ok);
    const QByteArray start = "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const QByteArray filler = "X-Fuellung: " + QByteArray(9 * 1024, 'a') + "\r\n\r\n";
    // Too large: the language of the bytes that came.
    HttpResponse a = raw(d.port, start + "Accept-Language: en-GB,en;q=0.9\r\n" + filler);
    QCOMPARE(a.status, 431);
    QCOMPARE(a.content, QByteArray("Request head too large (8 KiB).\n"));
    QCOMPARE(a.headerValue("Content-Length").toInt(), a.content.size());
    a = raw(d.port, start + "Accept-Language: de\r\n" + filler);
    QCOMPARE(a.status, 431);
    QCOMPARE(a.content, QByteArray("Anfragekopf zu gro\xc3\x9f (8 KiB).\n"));
    QCOMPARE(a.headerValue("Content-Length").toInt(), a.content.size());
    a = raw(d.port, start + "X-Accept-Language: en\r\n" + filler);
    QCOMPARE(a.content, QByteArray("Anfragekopf zu gro\xc3\x9f (8 KiB).\n"));
    // The next head of a connection starts afresh: an English request served, then one
    // too large without the header is answered in German.
    QTcpSocket k;
    k.connectToHost(QHostAddress::LocalHost, d.port);
    QVERIFY(k.waitForConnected(3000));
    k.write(start + "Accept-Language: en\r\n\r\n");
    QByteArray served;
    QTRY_VERIFY_WITH_TIMEOUT((served += k.readAll()).contains("\"state\""), 10000);
    QVERIFY(served.startsWith("HTTP/1.1 200"));
    k.write(start + filler);
    served.clear();
    QTRY_VERIFY_WITH_TIMEOUT((served += k.readAll()).endsWith("\n") && k.state() != QAbstractSocket::ConnectedState, 10000);
    QVERIFY2(served.startsWith("HTTP/1.1 431"), served.constData());
    QVERIFY2(served.endsWith("\r\n\r\nAnfragekopf zu gro\xc3\x9f (8 KiB).\n"), served.constData());

    // Too slow: the clock is the service's; the header is there before the deadline.
    const LiveConnections& watch = *d.d->connections();
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, d.port);
    QVERIFY(s.waitForConnected(3000));
    const QByteArray part = start + "Accept-Language: en\r\nX-Fuellung: a";
    const qint64 before = watch.headerBytesTotal();
    s.write(part);
    s.flush();
    QVERIFY(QTest::qWaitFor([&] { return watch.headerBytesTotal() >= before + part.size(); }, 10000));
    d.clock.advance(400);
    QByteArray readBack;
    QTRY_VERIFY_WITH_TIMEOUT((readBack += s.readAll()).endsWith("\n") && s.state() != QAbstractSocket::ConnectedState, 10000);
    const HttpResponse slow = split(readBack);
    QCOMPARE(slow.status, 408);
    QCOMPARE(slow.content, QByteArray("Request head not complete within 400 ms.\n"));
    QCOMPARE(slow.headerValue("Content-Length").toInt(), slow.content.size());
}

QTEST_GUILESS_MAIN(TstLiveGuard)
#include "tst_liveguard.moc"
