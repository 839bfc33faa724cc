#include "files/core/Export.h"

#include "base/core/Context.h"
#include "base/core/SeriesFiles.h"
#include "base/core/Statistics.h"
#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "files/core/BaseName.h"
#include "files/core/ItemReader.h"
#include "files/core/TableColumns.h"
#include "files/core/TableRows.h"
#include "platform/TextCodec.h"

#include <QFile>

namespace {

QString line(const QString& text) { return text + QStringLiteral("\r\n"); }

// The description with its line breaks as CR LF.
QString description(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

}  // namespace

int ExportTabelle(Context& ctx, SeriesFiles& files, Statistics& statistics, const ExportFields& fields, bool datOpen) {
    V& v = ctx.v;
    // Without a series there is no place for the table.
    QFile tab(BaseName::TabPath(v.BasisName));
    QString out;
    bool ok = BaseName::IsPath(v.BasisName) && tab.open(QIODevice::WriteOnly | QIODevice::Truncate);

    if (ok) {
        const double d = v.StartDatumZeit;
        out += line(description(fields.descr));
        out += line(QString());
        out += line(QStringLiteral("Aufnahmedatum:   ") + NumText::Pattern(DateValue::Day(d), 2) + QLatin1Char('.') +
                     NumText::Pattern(DateValue::Month(d), 2) + QLatin1Char('.') + NumText::Pattern(DateValue::Year(d), 4));
        out += line(QString());
        out += line(QStringLiteral("Messung   Zeit          Kanal 1     Kanal 2"));
        out += line(QString(43, QLatin1Char('-')));
        out += line(QString());

        const QString unit = v.Celsius ? QStringLiteral(" °C") : QStringLiteral(" °F");
        const QString empty23to34(12, QLatin1Char(' '));
        ItemReader reader;
        ok = datOpen && reader.openFile(v.DatName);
        const int32_t start = NumText::RoundEven(3600.0 * NumText::Val(fields.std) + 60.0 * NumText::Val(fields.min));
        TableRows rows(reader, v.KanalModus == 2, v.IntervallZeit, start);
        TableRow r;
        auto wert = [&](double x) { return TableField(NumText::Fixed1(x), 6) + unit; };
        while (ok) {
            const TableRows::Step step = rows.next(r);
            if (step == TableRows::Step::End) break;
            if (step == TableRows::Step::Error) {
                ok = false;
                break;
            }
            // A sample cut off after its first record is a failure, as is a missing record.
            if (v.KanalModus == 2 && !r.hasB) {
                ok = false;
                break;
            }
            if (r.n < v.ErsterWert || r.n > v.LetzterWert) continue;
            QString row = TableField(NumText::Whole(double(r.n)), 3) + QString(6, QLatin1Char(' ')) +
                          TableField(statistics.FormatZeit(r.t), 8) + QString(5, QLatin1Char(' '));
            if (v.KanalModus == 2) row += wert(r.a) + QStringLiteral("   ") + wert(r.b);
            else row += (r.slot != 0 ? empty23to34 : QString()) + wert(r.a);
            out += line(row);
        }
    }

    // The rows made so far reach the file also when the export fails.
    if (tab.isOpen()) {
        const QByteArray bytes = TextCodec::ToCp1252(out);
        if (tab.write(bytes) != bytes.size()) ok = false;
        if (!tab.flush()) ok = false;
        tab.close();
    }
    files.CloseDatFile();
    if (!ok) {
        ctx.msg.ShowError(17);
        return -1;
    }
    ctx.msg.ShowInfo(34);
    return 0;
}
