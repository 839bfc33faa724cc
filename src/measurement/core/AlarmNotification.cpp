#include "measurement/core/AlarmNotification.h"

#include "base/core/NumText.h"
#include "measurement/core/Bedingungspruefung.h"
#include "platform/Notifier.h"

#include <QLocale>

namespace {
int nummer(ConditionKind art) { return art == ConditionKind::Start ? 0 : art == ConditionKind::Stop ? 1 : 2; }
}  // namespace

AlarmNotification::AlarmNotification(Notifier& notifier, const AlarmEinstellungen& alarme)
    : notifier_(notifier), alarme_(alarme) {}

QString AlarmNotification::titel(ConditionKind art) {
    switch (art) {
    case ConditionKind::Start: return QStringLiteral("TKV – Start-Bedingung");
    case ConditionKind::Stop: return QStringLiteral("TKV – Stop-Bedingung");
    case ConditionKind::Ueberwachung: break;
    }
    return QStringLiteral("TKV – Überwachung");
}

QString AlarmNotification::text(const ConditionHit& t) {
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    const QString einheit = t.celsius ? QStringLiteral(" °C") : QStringLiteral(" °F");
    QStringList teile;
    for (int k = 0; k < 2; ++k) {
        if (!t.kanal[k]) continue;
        teile << QStringLiteral("Kanal %1 %2 %3%4")
                     .arg(k + 1)
                     .arg(t.ueber[k] ? QStringLiteral("über") : QStringLiteral("unter"))
                     .arg(NumText::Fixed1(t.schwelle[k], deutsch), einheit);
    }
    QString s = teile.join(QStringLiteral(" und "));
    if (t.zeit.isValid()) s += QStringLiteral(" um ") + t.zeit.toString(QStringLiteral("HH:mm:ss"));
    return s;
}

void AlarmNotification::conditionMet(const ConditionHit& t) {
    if (!alarme_.aktion(nummer(t.art)).hupe) return;
    std::weak_ptr<uint32_t> letzte = letzte_;
    notifier_.post(titel(t.art), text(t), t.art == ConditionKind::Ueberwachung, *letzte_, [letzte](uint32_t id) {
        if (auto l = letzte.lock()) *l = id;
    });
}
