#include "measurement/core/AlarmBenachrichtigung.h"

#include "base/core/NumText.h"
#include "measurement/core/Bedingungspruefung.h"
#include "platform/Notifier.h"

#include <QLocale>

namespace {
int nummer(Bedingungsart art) { return art == Bedingungsart::Start ? 0 : art == Bedingungsart::Stop ? 1 : 2; }
}  // namespace

AlarmBenachrichtigung::AlarmBenachrichtigung(Notifier& notifier, const AlarmEinstellungen& alarme)
    : notifier_(notifier), alarme_(alarme) {}

QString AlarmBenachrichtigung::titel(Bedingungsart art) {
    switch (art) {
    case Bedingungsart::Start: return QStringLiteral("TKV – Start-Bedingung");
    case Bedingungsart::Stop: return QStringLiteral("TKV – Stop-Bedingung");
    case Bedingungsart::Ueberwachung: break;
    }
    return QStringLiteral("TKV – Überwachung");
}

QString AlarmBenachrichtigung::text(const Bedingungstreffer& t) {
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

void AlarmBenachrichtigung::bedingungErfuellt(const Bedingungstreffer& t) {
    if (!alarme_.aktion(nummer(t.art)).hupe) return;
    std::weak_ptr<uint32_t> letzte = letzte_;
    notifier_.post(titel(t.art), text(t), t.art == Bedingungsart::Ueberwachung, *letzte_, [letzte](uint32_t id) {
        if (auto l = letzte.lock()) *l = id;
    });
}
