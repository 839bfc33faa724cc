#include "files/core/TableRows.h"

#include "base/core/NumText.h"

TableRows::Step TableRows::next(TableRow& row) {
    if (done_) return Step::End;
    int slot = 0;
    if (reader_.atEnd()) { done_ = true; return Step::End; }
    if (!reader_.readInt16(slot)) { done_ = true; return Step::Error; }
    if (slot == -1) { done_ = true; return Step::End; }
    row = TableRow{};
    row.n = ++n_;
    row.t = t_;
    row.slot = slot;
    t_ = NumText::RoundEven(t_ + interval_);
    if (!reader_.readNumber(row.a)) { done_ = true; return Step::Error; }
    if (!twoChannel_) return Step::Row;
    int slot2 = 0;
    if (reader_.atEnd() || !reader_.readInt16(slot2) || slot2 == -1 || !reader_.readNumber(row.b)) {
        done_ = true;   // cut after its first record: the first value stands alone
        return Step::Row;
    }
    row.hasB = true;
    return Step::Row;
}
