#include "RecordOutput.h"

#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "base/core/V.h"
#include "platform/Clock.h"

#include <QCoreApplication>

#include <algorithm>

#include <unistd.h>

RecordOutput::RecordOutput(V& v, const Clock& clock, bool quiet) : v_(v), clock_(clock), quiet_(quiet) {
    terminal_ = ::isatty(STDOUT_FILENO) && !quiet_;
}

void RecordOutput::progress(const QString& line) {
    std::fprintf(off, "\r%s\033[K", qUtf8Printable(line));
    std::fflush(off);
    bar_ = true;
}

void RecordOutput::lineEnd() {
    if (!bar_) return;
    std::fputc('\n', off);
    std::fflush(off);
    bar_ = false;
}

void RecordOutput::reportLine(const QString& text) {
    lineEnd();
    std::fprintf(error, "%s %s\n", qUtf8Printable(clock_.now().toString(QStringLiteral("hh:mm:ss"))),
                 qUtf8Printable(text));
    std::fflush(error);
}

void RecordOutput::status(const QString& text) {
    // The per-value status ("Messung : n / hh:mm") is what stdout already says.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(QCoreApplication::translate("RunEngine", "Messung : ").trimmed()) || t == lastStatus_) return;
    lastStatus_ = t;
    // Unattended, the line also says what it waits for.
    if (v_.WarteAufStartZeit && t == QCoreApplication::translate("RunEngine", " Warte auf Start-Zeit").trimmed())
        reportLine(t + QLatin1Char(' ') +
                     DateValue::ToDateTime(v_.StartDatumZeit).toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    else
        reportLine(t);
}

void RecordOutput::reading(const Reading&) {
    // The port came back before its silence was reported.
    if (lineGone_) {
        reportLine(QCoreApplication::translate("TkvRecord", "Schnittstelle wieder verbunden"));
        lineGone_ = false;
    }
}

void RecordOutput::instrumentSilent(bool silent, const QDateTime& since) {
    // The watcher list tells each change once: "sends again" always follows "silent".
    if (silent) {
        // During a run the run's status line says it; a lost port was said already.
        if (v_.MessungLaeuft || lineGone_) return;
        reportLine(QCoreApplication::translate("TkvRecord", "Messgerät sendet nicht seit %1")
                         .arg(since.isValid() ? since.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                                             : QCoreApplication::translate("TkvRecord", "dem Start")));
    } else if (lineGone_) {
        reportLine(QCoreApplication::translate("TkvRecord", "Schnittstelle wieder verbunden"));
        lineGone_ = false;
    } else {
        reportLine(QCoreApplication::translate("TkvRecord", "Messgerät sendet wieder"));
    }
}

void RecordOutput::portChanged(bool open, const QString& text) {
    if (open) return;    // back when the first record comes
    lineGone_ = true;
    reportLine(QCoreApplication::translate("TkvRecord", "Schnittstelle %1 nicht mehr verfügbar, sie wird neu geöffnet").arg(text));
}

void RecordOutput::valueRecorded(const RecordedValue& w) {
    if (quiet_) return;
    QString values;
    if (w.has[0] && w.has[1]) {
        values = NumText::Plain(w.wert[0]) + QLatin1Char(' ') + NumText::Plain(w.wert[1]);
    } else {
        values = NumText::Plain(w.has[1] ? w.wert[1] : w.wert[0]);
    }
    const QString when = w.time.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz"));
    if (terminal_) {
        const int total = v_.AnzMesswerte + 1;
        const int width = 30;
        const int full = std::clamp(w.no * width / std::max(total, 1), 0, width);
        progress(QStringLiteral("[%1%2] %3/%4  %5  %6")
                        .arg(QString(full, QLatin1Char('#')), QString(width - full, QLatin1Char('.')))
                        .arg(w.no).arg(total).arg(when.mid(11, 8), values));
    } else {
        std::fprintf(off, "%d %s %s\n", w.no, qUtf8Printable(when), qUtf8Printable(values));
        std::fflush(off);
    }
}
