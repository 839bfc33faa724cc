#include "output/core/TablePrint.h"

#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "files/core/TableColumns.h"
#include "files/core/TableRows.h"
#include "platform/Surface.h"

#include <QCoreApplication>

#include <QStringList>

namespace {
constexpr double Rand = 1000;   // left margin in twips
}  // namespace

QStringList DescriptionLines(const QString& descr) {
    QString t = descr;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (t.isEmpty()) return {};
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    return t.split(QLatin1Char('\n'));
}

void PrintTabelle(Surface& s, const TablePrintInput& in) {
    const double column = s.TextWidth(QStringLiteral("A"));   // one character column
    const int c0 = NumText::RoundEven(Rand / column);
    auto toColumn = [&](int k) { s.SetCurrentX((k - 1) * column); };
    auto atMargin = [&](const QString& text) {
        s.SetCurrentX(Rand);
        s.Print(text);
    };

    for (const QString& line : DescriptionLines(in.descr)) atMargin(line);
    const double d = in.startDatumZeit;
    atMargin(QCoreApplication::translate("TablePrint", "Aufnahmedatum:   ") + NumText::Pattern(DateValue::Day(d), 2) + QLatin1Char('.') +
           NumText::Pattern(DateValue::Month(d), 2) + QLatin1Char('.') + NumText::Pattern(DateValue::Year(d), 4));
    s.Print(QString());
    const double line = s.TextHeight(QStringLiteral("A"));
    auto columnsHeader = [&] {
        // The head's three lines and one row go on one page: when they no longer fit, the
        // head starts the next page (the surface turns it with the head's first line).
        if (s.CurrentY() > 0 && s.CurrentY() + 4 * line > s.ScaleHeight()) s.SetCurrentY(s.ScaleHeight());
        atMargin(QCoreApplication::translate("TablePrint", "Messung   Zeit          Kanal 1     Kanal 2"));
        atMargin(QStringLiteral("-------------------------------------------"));
        s.Print(QString());
    };
    columnsHeader();

    const TableTextInput& t = in.table;
    ItemReader reader(t.valuesFile);
    TableRows rows(reader, t.twoChannel, t.intervallZeit, t.startSekunde);
    TableRow r;
    auto wert = [&](double v) {
        s.Print(PadLeft(NumText::Fixed1(v, t.locale), 6) + in.einheitText, false);
    };
    while (rows.next(r) == TableRows::Step::Row) {
        if (r.n < t.ersterWert || r.n > t.letzterWert) continue;
        // A row that no longer fits goes on the next page, under the column head again (the
        // surface turns the page with the head's first line).
        if (s.CurrentY() > 0 && s.CurrentY() + line > s.ScaleHeight()) columnsHeader();
        s.SetCurrentX(Rand);
        s.Print(TableField(NumText::Whole(r.n), 3), false);
        toColumn(c0 + 10);
        s.Print(PadLeft(t.formatZeit ? t.formatZeit(r.t) : QString(), 8), false);
        if (t.twoChannel) {
            toColumn(c0 + 23);
            wert(r.a);
            if (r.hasB) {
                toColumn(c0 + 35);
                wert(r.b);
            }
        } else {
            toColumn(r.slot != 0 ? c0 + 35 : c0 + 23);
            wert(r.a);
        }
        s.Print(QString());   // end of the line
    }
}
