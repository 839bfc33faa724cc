#include "files/core/Export.h"

#include "app/core/Context.h"
#include "app/core/DateValue.h"
#include "app/core/NumText.h"
#include "files/core/BaseName.h"
#include "files/core/ItemReader.h"
#include "platform/TextCodec.h"

#include <QFile>

QString PadLeft(const QString& s, int w) {
    if (w <= 0) return QString();
    const QString padded = QString(60, QLatin1Char(' ')) + s;
    return padded.right(w);
}

namespace {

// A column field; a text wider than its column is written whole (the row grows) rather
// than losing its leading digits.
QString feld(const QString& s, int w) { return s.size() > w ? s : PadLeft(s, w); }

QString zeile(const QString& text) { return text + QStringLiteral("\r\n"); }

// The description with its line breaks as CR LF.
QString beschreibung(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

}  // namespace

int ExportTabelle(Context& ctx, const ExportFelder& felder, bool datOffen) {
    V& v = ctx.v;
    v.TabFileNr = 10;
    QFile tab(BaseName::TabPfad(v.BasisName));
    QString out;
    bool ok = tab.open(QIODevice::WriteOnly | QIODevice::Truncate);

    if (ok) {
        const double d = v.StartDatumZeit;
        out += zeile(beschreibung(felder.beschr));
        out += zeile(QString());
        out += zeile(QStringLiteral("Aufnahmedatum:   ") + NumText::Pattern(DateValue::Day(d), 2) + QLatin1Char('.') +
                     NumText::Pattern(DateValue::Month(d), 2) + QLatin1Char('.') + NumText::Pattern(DateValue::Year(d), 4));
        out += zeile(QString());
        out += zeile(QStringLiteral("Messung   Zeit          Kanal 1     Kanal 2"));
        out += zeile(QString(43, QLatin1Char('-')));
        out += zeile(QString());

        const QString einheit = v.Celsius ? QStringLiteral(" °C") : QStringLiteral(" °F");
        const QString leer23bis34(12, QLatin1Char(' '));
        ItemReader reader;
        ok = datOffen && reader.openFile(v.DatName);
        qint64 n = 0;
        int32_t t = NumText::RoundEven(3600.0 * NumText::Val(felder.std) + 60.0 * NumText::Val(felder.min));
        auto wert = [&](QString& row, bool imBereich) {
            double x = 0;
            if (!reader.readNumber(x)) return false;
            v.AktWert[0] = x;
            v.WertText = NumText::Plain(x);
            if (imBereich) row += feld(NumText::Fixed1(x), 6) + einheit;
            return true;
        };
        while (ok && !reader.atEnd()) {
            int slot = 0;
            if (!reader.readInt16(slot)) { ok = false; break; }
            if (slot == -1) break;
            ++n;
            const bool imBereich = n >= v.ErsterWert && n <= v.LetzterWert;
            QString row;
            if (imBereich) {
                const QString zeit = ctx.ops.FormatZeit ? ctx.ops.FormatZeit(t) : QString();
                row = feld(NumText::Whole(double(n)), 3) + QString(6, QLatin1Char(' ')) + feld(zeit, 8) + QString(5, QLatin1Char(' '));
            }
            t = NumText::RoundEven(double(t) + v.IntervallZeit);
            if (v.KanalModus == 2) {
                if (!wert(row, imBereich)) { ok = false; break; }
                if (imBereich) row += QStringLiteral("   ");
                int zweiter = 0;
                // A sample cut off after its first record is a failure, as is a missing record.
                if (!reader.readInt16(zweiter) || zweiter == -1) { ok = false; break; }
                if (!wert(row, imBereich)) { ok = false; break; }
            } else {
                if (imBereich && slot != 0) row += leer23bis34;
                if (!wert(row, imBereich)) { ok = false; break; }
            }
            if (imBereich) out += zeile(row);
        }
    }

    // The rows made so far reach the file also when the export fails.
    if (tab.isOpen()) {
        const QByteArray bytes = TextCodec::ToCp1252(out);
        if (tab.write(bytes) != bytes.size()) ok = false;
        if (!tab.flush()) ok = false;
        tab.close();
    }
    callOp(ctx.ops.CloseDatFile);
    if (!ok) {
        ctx.msg.ShowError(17);
        return -1;
    }
    ctx.msg.ShowInfo(34);
    return 0;
}
