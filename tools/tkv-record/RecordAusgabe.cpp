#include "RecordAusgabe.h"

#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "base/core/V.h"
#include "platform/Clock.h"

#include <algorithm>

#include <unistd.h>

RecordAusgabe::RecordAusgabe(V& v, const Clock& clock, bool quiet) : v_(v), clock_(clock), quiet_(quiet) {
    terminal_ = ::isatty(STDOUT_FILENO) && !quiet_;
}

void RecordAusgabe::fortschritt(const QString& zeile) {
    std::fprintf(aus, "\r%s\033[K", qUtf8Printable(zeile));
    std::fflush(aus);
    balken_ = true;
}

void RecordAusgabe::zeilenende() {
    if (!balken_) return;
    std::fputc('\n', aus);
    std::fflush(aus);
    balken_ = false;
}

void RecordAusgabe::meldeLeitung(const QString& text) {
    zeilenende();
    std::fprintf(fehler, "%s %s\n", qUtf8Printable(clock_.now().toString(QStringLiteral("hh:mm:ss"))),
                 qUtf8Printable(text));
    std::fflush(fehler);
}

void RecordAusgabe::status(const QString& text) {
    // The per-value status ("Messung : n / hh:mm") is what stdout already says.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1String("Messung :")) || t == letzterStatus_) return;
    letzterStatus_ = t;
    // Unattended, the line also says what it waits for.
    if (v_.WarteAufStartZeit && t == QLatin1String("Warte auf Start-Zeit"))
        meldeLeitung(t + QLatin1Char(' ') +
                     DateValue::ToDateTime(v_.StartDatumZeit).toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    else
        meldeLeitung(t);
}

void RecordAusgabe::reading(const Reading&) {
    // The port came back before its silence was reported.
    if (leitungWeg_) {
        meldeLeitung(QStringLiteral("Schnittstelle wieder verbunden"));
        leitungWeg_ = false;
    }
}

void RecordAusgabe::instrumentSilent(bool stumm, const QDateTime& seit) {
    // The watcher list tells each change once: "sends again" always follows "silent".
    if (stumm) {
        // During a run the run's status line says it; a lost port was said already.
        if (v_.MessungLaeuft || leitungWeg_) return;
        meldeLeitung(QStringLiteral("Messgerät sendet nicht seit %1")
                         .arg(seit.isValid() ? seit.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                                             : QStringLiteral("dem Start")));
    } else if (leitungWeg_) {
        meldeLeitung(QStringLiteral("Schnittstelle wieder verbunden"));
        leitungWeg_ = false;
    } else {
        meldeLeitung(QStringLiteral("Messgerät sendet wieder"));
    }
}

void RecordAusgabe::portChanged(bool offen, const QString& text) {
    if (offen) return;   // back when the first record comes
    leitungWeg_ = true;
    meldeLeitung(QStringLiteral("Schnittstelle %1 nicht mehr verfügbar, sie wird neu geöffnet").arg(text));
}

void RecordAusgabe::valueRecorded(const RecordedValue& w) {
    if (quiet_) return;
    QString werte;
    if (w.hat[0] && w.hat[1]) {
        werte = NumText::Plain(w.wert[0]) + QLatin1Char(' ') + NumText::Plain(w.wert[1]);
    } else {
        werte = NumText::Plain(w.hat[1] ? w.wert[1] : w.wert[0]);
    }
    const QString wann = w.zeit.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz"));
    if (terminal_) {
        const int gesamt = v_.AnzMesswerte + 1;
        const int breite = 30;
        const int voll = std::clamp(w.nr * breite / std::max(gesamt, 1), 0, breite);
        fortschritt(QStringLiteral("[%1%2] %3/%4  %5  %6")
                        .arg(QString(voll, QLatin1Char('#')), QString(breite - voll, QLatin1Char('.')))
                        .arg(w.nr).arg(gesamt).arg(wann.mid(11, 8), werte));
    } else {
        std::fprintf(aus, "%d %s %s\n", w.nr, qUtf8Printable(wann), qUtf8Printable(werte));
        std::fflush(aus);
    }
}
