#include "measurement/core/AlarmNotification.h"

#include "base/core/NumText.h"
#include "measurement/core/ConditionCheck.h"
#include "platform/Notifier.h"

#include <QLocale>

namespace {
int number(ConditionKind kind) { return kind == ConditionKind::Start ? 0 : kind == ConditionKind::Stop ? 1 : 2; }
}  // namespace

AlarmNotification::AlarmNotification(Notifier& notifier, const AlarmSettings& alarms)
    : notifier_(notifier), alarms_(alarms) {}

QString AlarmNotification::title(ConditionKind kind) {
    switch (kind) {
    case ConditionKind::Start: return QStringLiteral("TKV – Start-Bedingung");
    case ConditionKind::Stop: return QStringLiteral("TKV – Stop-Bedingung");
    case ConditionKind::Watch: break;
    }
    return QStringLiteral("TKV – Überwachung");
}

QString AlarmNotification::text(const ConditionHit& t) {
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString unit = t.celsius ? QStringLiteral(" °C") : QStringLiteral(" °F");
    QStringList parts;
    for (int k = 0; k < 2; ++k) {
        if (!t.kanal[k]) continue;
        parts << QStringLiteral("Kanal %1 %2 %3%4")
                     .arg(k + 1)
                     .arg(t.over[k] ? QStringLiteral("über") : QStringLiteral("unter"))
                     .arg(NumText::Fixed1(t.threshold[k], german), unit);
    }
    QString s = parts.join(QStringLiteral(" und "));
    if (t.time.isValid()) s += QStringLiteral(" um ") + t.time.toString(QStringLiteral("HH:mm:ss"));
    return s;
}

void AlarmNotification::conditionMet(const ConditionHit& t) {
    if (!alarms_.action(number(t.kind)).beep) return;
    std::weak_ptr<uint32_t> last = last_;
    notifier_.post(title(t.kind), text(t), t.kind == ConditionKind::Watch, *last_, [last](uint32_t id) {
        if (auto l = last.lock()) *l = id;
    });
}
