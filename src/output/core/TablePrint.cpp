#include "output/core/TablePrint.h"

#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "files/core/TableColumns.h"
#include "files/core/TableRows.h"
#include "platform/Surface.h"

#include <QStringList>

namespace {
constexpr double Rand = 1000;   // left margin in twips
}  // namespace

QStringList BeschreibungZeilen(const QString& beschr) {
    QString t = beschr;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (t.isEmpty()) return {};
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    return t.split(QLatin1Char('\n'));
}

void PrintTabelle(Surface& s, const TablePrintInput& in) {
    const double spalte = s.TextWidth(QStringLiteral("A"));   // one character column
    const int c0 = NumText::RoundEven(Rand / spalte);
    auto zuSpalte = [&](int k) { s.SetCurrentX((k - 1) * spalte); };
    auto amRand = [&](const QString& text) {
        s.SetCurrentX(Rand);
        s.Print(text);
    };

    for (const QString& zeile : BeschreibungZeilen(in.beschr)) amRand(zeile);
    const double d = in.startDatumZeit;
    amRand(QStringLiteral("Aufnahmedatum:   ") + NumText::Pattern(DateValue::Day(d), 2) + QLatin1Char('.') +
           NumText::Pattern(DateValue::Month(d), 2) + QLatin1Char('.') + NumText::Pattern(DateValue::Year(d), 4));
    s.Print(QString());
    const double zeile = s.TextHeight(QStringLiteral("A"));
    auto spaltenKopf = [&] {
        // The head's three lines and one row go on one page: when they no longer fit, the
        // head starts the next page (the surface turns it with the head's first line).
        if (s.CurrentY() > 0 && s.CurrentY() + 4 * zeile > s.ScaleHeight()) s.SetCurrentY(s.ScaleHeight());
        amRand(QStringLiteral("Messung   Zeit          Kanal 1     Kanal 2"));
        amRand(QStringLiteral("-------------------------------------------"));
        s.Print(QString());
    };
    spaltenKopf();

    const TableTextInput& t = in.table;
    ItemReader reader(t.valuesFile);
    TableRows rows(reader, t.zweiKanal, t.intervallZeit, t.startSekunde);
    TableRow r;
    auto wert = [&](double v) {
        s.Print(PadLeft(NumText::Fixed1(v, t.locale), 6) + in.einheitText, false);
    };
    while (rows.next(r) == TableRows::Step::Row) {
        if (r.n < t.ersterWert || r.n > t.letzterWert) continue;
        // A row that no longer fits goes on the next page, under the column head again (the
        // surface turns the page with the head's first line).
        if (s.CurrentY() > 0 && s.CurrentY() + zeile > s.ScaleHeight()) spaltenKopf();
        s.SetCurrentX(Rand);
        s.Print(TabellenFeld(NumText::Whole(r.n), 3), false);
        zuSpalte(c0 + 10);
        s.Print(PadLeft(t.formatZeit ? t.formatZeit(r.t) : QString(), 8), false);
        if (t.zweiKanal) {
            zuSpalte(c0 + 23);
            wert(r.a);
            if (r.hasB) {
                zuSpalte(c0 + 35);
                wert(r.b);
            }
        } else {
            zuSpalte(r.slot != 0 ? c0 + 35 : c0 + 23);
            wert(r.a);
        }
        s.Print(QString());   // end of the line
    }
}
