#include "output/core/TableText.h"

#include "base/core/NumText.h"
#include "files/core/TableRows.h"

QString TableText(const TableTextInput& in) {
    const QChar TAB(9), CR(13);
    ItemReader reader(in.valuesFile);
    TableRows rows(reader, in.twoChannel, in.intervallZeit, in.startSekunde);
    QString text;
    TableRow r;
    while (rows.next(r) == TableRows::Step::Row) {
        if (r.n < in.ersterWert || r.n > in.letzterWert) continue;
        text += NumText::Whole(r.n) + TAB + (in.formatZeit ? in.formatZeit(r.t) : QString()) + TAB;
        if (in.twoChannel) {
            text += NumText::Fixed1(r.a, in.locale) + TAB;
            if (r.hasB) text += NumText::Fixed1(r.b, in.locale) + CR;
        } else {
            if (r.slot != 0) text += TAB;
            text += NumText::Fixed1(r.a, in.locale) + CR;
        }
    }
    return text;
}
