#pragma once
// Proposed scale limits from the statistics labels: a rounded upper limit a little above
// the largest value and a rounded lower limit a little below the smallest value.

#include <QLocale>
#include <QString>
#include <optional>

struct ProposedLimits {
    QString upper;    // text for txtObereGrenze
    QString lower;    // text for txtUntereGrenze
};

// The label texts as shown (regional number format, empty when the channel has no
// values). No proposal when both minimum labels are empty.
std::optional<ProposedLimits> ProposeLimits(const QString& min0, const QString& min1, const QString& max0,
                                            const QString& max1, const QLocale& locale = QLocale());
