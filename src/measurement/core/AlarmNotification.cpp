#include "measurement/core/AlarmNotification.h"

#include "base/core/NumText.h"
#include "measurement/core/ConditionCheck.h"
#include "platform/Notifier.h"

#include <QCoreApplication>
#include <QLocale>

namespace {
int number(ConditionKind kind) { return kind == ConditionKind::Start ? 0 : kind == ConditionKind::Stop ? 1 : 2; }
}  // namespace

AlarmNotification::AlarmNotification(Notifier& notifier, const AlarmSettings& alarms)
    : notifier_(notifier), alarms_(alarms) {}

QString AlarmNotification::title(ConditionKind kind) {
    switch (kind) {
    case ConditionKind::Start: return QCoreApplication::translate("AlarmNotification", "TKV – Start-Bedingung");
    case ConditionKind::Stop: return QCoreApplication::translate("AlarmNotification", "TKV – Stop-Bedingung");
    case ConditionKind::Watch: break;
    }
    return QCoreApplication::translate("AlarmNotification", "TKV – Überwachung");
}

QString AlarmNotification::text(const ConditionHit& t) {
    // The number in the language's own way: a decimal comma in German, a point in English.
    const QLocale numbers(QCoreApplication::translate("AlarmNotification", "de_DE"));
    const QString unit = t.celsius ? QStringLiteral(" °C") : QStringLiteral(" °F");
    QStringList parts;
    for (int k = 0; k < 2; ++k) {
        if (!t.kanal[k]) continue;
        parts << (t.over[k] ? QCoreApplication::translate("AlarmNotification", "Kanal %1 über %2%3")
                            : QCoreApplication::translate("AlarmNotification", "Kanal %1 unter %2%3"))
                     .arg(k + 1)
                     .arg(NumText::Fixed1(t.threshold[k], numbers), unit);
    }
    QString s = parts.join(QCoreApplication::translate("AlarmNotification", " und "));
    if (t.time.isValid()) s += QCoreApplication::translate("AlarmNotification", " um ") + t.time.toString(QStringLiteral("HH:mm:ss"));
    return s;
}

void AlarmNotification::conditionMet(const ConditionHit& t) {
    if (!alarms_.action(number(t.kind)).beep) return;
    std::weak_ptr<uint32_t> last = last_;
    notifier_.post(title(t.kind), text(t), t.kind == ConditionKind::Watch, *last_, [last](uint32_t id) {
        if (auto l = last.lock()) *l = id;
    });
}
