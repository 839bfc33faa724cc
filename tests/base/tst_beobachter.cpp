// The watcher list: a watcher that throws stops neither the list nor the watchers after
// it, and is named in the log the first time it throws.
#include "base/core/Beobachter.h"

#include <QtTest>
#include <stdexcept>

namespace {

struct Zaehler : StillerBeobachter {
    int ablesungen = 0;
    int zustaende = 0;
    void ablesung(const Ablesung&) override { ++ablesungen; }
    void laufZustand(const LaufStand&) override { ++zustaende; }
};

struct WirftStdAusnahme : StillerBeobachter {
    void ablesung(const Ablesung&) override { throw std::runtime_error("Platte voll"); }
    void laufZustand(const LaufStand&) override { throw std::logic_error("zweiter Fehler"); }
};

struct WirftZahl : StillerBeobachter {
    void ablesung(const Ablesung&) override { throw 42; }
};

QStringList gWarnungen;
void warnungSammeln(QtMsgType typ, const QMessageLogContext&, const QString& text) {
    if (typ == QtWarningMsg) gWarnungen << text;
}

}  // namespace

class TstBeobachter : public QObject {
    Q_OBJECT
private slots:
    void throwingWatcherLoggedOnceOthersStillTold() {
        BeobachterListe liste;
        WirftStdAusnahme std;
        WirftZahl zahl;
        Zaehler zaehler;
        liste.hinzufuegen(&std);
        liste.hinzufuegen(&zahl);
        liste.hinzufuegen(&zaehler);

        gWarnungen.clear();
        const QtMessageHandler vorher = qInstallMessageHandler(warnungSammeln);
        for (int i = 0; i < 3; ++i) liste.ablesung(Ablesung{});
        liste.laufZustand(LaufStand{});
        qInstallMessageHandler(vorher);

        QCOMPARE(zaehler.ablesungen, 3);
        QCOMPARE(zaehler.zustaende, 1);
        QCOMPARE(gWarnungen.size(), 2);
        QVERIFY2(gWarnungen[0].contains("WirftStdAusnahme") && gWarnungen[0].contains("Platte voll"),
                 qPrintable(gWarnungen[0]));
        QVERIFY2(gWarnungen[1].contains("WirftZahl"), qPrintable(gWarnungen[1]));

        // Taken off the list and put on again, a watcher's next throw is logged again.
        liste.entfernen(&zahl);
        liste.hinzufuegen(&zahl);
        gWarnungen.clear();
        qInstallMessageHandler(warnungSammeln);
        liste.ablesung(Ablesung{});
        qInstallMessageHandler(vorher);
        QCOMPARE(gWarnungen.size(), 1);
        QVERIFY2(gWarnungen[0].contains("WirftZahl"), qPrintable(gWarnungen[0]));
        QCOMPARE(zaehler.ablesungen, 4);
    }
};

QTEST_APPLESS_MAIN(TstBeobachter)
#include "tst_beobachter.moc"
