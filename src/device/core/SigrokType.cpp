#include "device/core/SigrokType.h"

#include "base/core/Watcher.h"
#include "device/core/ReceivePath.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {
QString trText(const char* text) { return QCoreApplication::translate("SigrokType", text); }
}  // namespace

bool parseSigrokType(const QString& text, SigrokType& t, QString& error) {
    const QStringList parts = text.split(QLatin1Char(':'));
    t = SigrokType{};
    t.driver = parts.value(0).trimmed();
    if (t.driver.isEmpty()) {
        error = QCoreApplication::translate("SigrokType", "--sigrok braucht einen Treiber: TREIBER:conn=SCHNITTSTELLE[:serialcomm=…]");
        return false;
    }
    for (int i = 1; i < parts.size(); ++i) {
        const QString& p = parts[i];
        const int eq = p.indexOf(QLatin1Char('='));
        const QString key = p.left(eq).trimmed();
        const QString value = eq < 0 ? QString() : p.mid(eq + 1).trimmed();
        if (eq < 0 || value.isEmpty() || (key != QLatin1String("conn") && key != QLatin1String("serialcomm"))) {
            error = QCoreApplication::translate("SigrokType", "--sigrok: \"%1\" verstehe ich nicht (erlaubt: conn=…, serialcomm=…)").arg(p);
            return false;
        }
        (key == QLatin1String("conn") ? t.conn : t.serialcomm) = value;
    }
    return true;
}

bool parseSigrokChannels(const QString& text, QStringList& channels, QString& error) {
    channels.clear();
    for (const QString& c : text.split(QLatin1Char(','))) channels << c.trimmed();
    if (channels.contains(QString())) {
        error = QCoreApplication::translate("SigrokType", "--channels: ein Kanalname fehlt (KANAL1[,KANAL2], zum Beispiel T1,T3)");
        return false;
    }
    if (channels.size() > 2) {
        error = QCoreApplication::translate("SigrokType", "--channels: höchstens zwei Kanäle (Kanal 1 und Kanal 2)");
        return false;
    }
    if (channels.size() == 2 && channels[0] == channels[1]) {
        error = QCoreApplication::translate("SigrokType", "--channels: Kanal 1 und Kanal 2 sind derselbe Kanal %1").arg(channels[0]);
        return false;
    }
    return true;
}

QString missingSigrokChannel(const QStringList& selected, const QStringList& has) {
    for (const QString& c : selected)
        if (!has.contains(c))
            return QCoreApplication::translate("SigrokType", "Das Messgerät hat keinen Kanal %1 (es hat %2; --channels)")
                .arg(c, has.isEmpty() ? QCoreApplication::translate("SigrokType", "keine") : has.join(QStringLiteral(", ")));
    return QString();
}

QString sigrokTypeText(const SigrokType& t) {
    QString text = t.driver;
    if (!t.conn.isEmpty()) text += QStringLiteral(":conn=") + t.conn;
    if (!t.serialcomm.isEmpty()) text += QStringLiteral(":serialcomm=") + t.serialcomm;
    return text;
}

QStringList sigrokTemperatureDrivers(const QStringList& installed) {
    // Serial instruments whose libsigrok driver reports a temperature: thermocouple
    // loggers, temperature/humidity loggers, and multimeters with a temperature mode.
    static const QStringList known = {
        QStringLiteral("center-309"),          QStringLiteral("voltcraft-k204"),
        QStringLiteral("appa-55ii"),           QStringLiteral("mic-98581"),
        QStringLiteral("mic-98583"),           QStringLiteral("voltcraft-vc820-ser"),
        QStringLiteral("voltcraft-vc840-ser"), QStringLiteral("tenma-72-7745-ser"),
        QStringLiteral("uni-t-ut60e-ser"),     QStringLiteral("tecpel-dmm-8061-ser"),
        QStringLiteral("peaktech-3330"),
    };
    QStringList offered;
    for (const QString& d : installed)
        if (known.contains(d)) offered << d;
    return offered;
}

namespace SigrokSettings {

SigrokType read(SettingsStore& store) {
    SigrokType t;
    QString error;
    const QString text = store.read(Section, Type, QString());
    if (!store.errorText().isEmpty() || text.isEmpty() || !parseSigrokType(text, t, error)) return SigrokType{};
    const QString channels = store.read(Section, Channels, QString());
    if (store.errorText().isEmpty() && !channels.isEmpty()) parseSigrokChannels(channels, t.channels, error);
    return t;
}

bool write(SettingsStore& store, const SigrokType& t) {
    return store.write(Section, Type, sigrokTypeText(t)) &&
           store.write(Section, Channels, t.channels.join(QLatin1Char(',')));
}

}  // namespace SigrokSettings

namespace {

// libsigrok's quantities as the status line names them.
QString quantityText(const QString& q) {
    static const struct {
        const char* key;
        const char* text;
    } names[] = {
        {"VOLTAGE", QT_TRANSLATE_NOOP("SigrokType", "Spannung")},
        {"CURRENT", QT_TRANSLATE_NOOP("SigrokType", "Strom")},
        {"RESISTANCE", QT_TRANSLATE_NOOP("SigrokType", "Widerstand")},
        {"CAPACITANCE", QT_TRANSLATE_NOOP("SigrokType", "Kapazität")},
        {"FREQUENCY", QT_TRANSLATE_NOOP("SigrokType", "Frequenz")},
        {"DUTY_CYCLE", QT_TRANSLATE_NOOP("SigrokType", "Tastverhältnis")},
        {"CONTINUITY", QT_TRANSLATE_NOOP("SigrokType", "Durchgang")},
        {"RELATIVE_HUMIDITY", QT_TRANSLATE_NOOP("SigrokType", "Luftfeuchte")},
        {"SOUND_PRESSURE_LEVEL", QT_TRANSLATE_NOOP("SigrokType", "Schallpegel")},
        {"POWER", QT_TRANSLATE_NOOP("SigrokType", "Leistung")},
        {"PRESSURE", QT_TRANSLATE_NOOP("SigrokType", "Druck")},
    };
    for (const auto& n : names)
        if (q == QLatin1String(n.key)) return trText(n.text);
    return q.isEmpty() ? QCoreApplication::translate("SigrokType", "eine andere Größe") : q.toLower();
}

QByteArray flagText(unsigned flags) {
    if (flags & SigrokFlag::Hold) return "HOLD";
    if (flags & SigrokFlag::Min) return "MIN";
    if (flags & SigrokFlag::Max) return "MAX";
    if (flags & SigrokFlag::Relative) return "REL";
    if (flags & SigrokFlag::Average) return "AVG";
    if (flags & SigrokFlag::Reference) return "REF";
    return QByteArray();
}

}  // namespace

SigrokOutcome mapSigrokMeasurement(const SigrokMeasurement& m, const QStringList& selected) {
    SigrokOutcome o;
    const int kanal = int(selected.indexOf(m.channel));
    if (kanal < 0 || kanal > 1) return o;
    if (m.quantity != QLatin1String("TEMPERATURE") || m.unit == SigrokUnit::Other) {
        o.kind = SigrokOutcome::Kind::OtherQuantity;
        o.status = QCoreApplication::translate("SigrokType", "Das Messgerät misst %1, keine Temperatur: kein Messwert").arg(quantityText(m.quantity));
        return o;
    }
    DecodedRecord& r = o.record;
    const bool two = selected.size() == 2;
    r.kind = two ? RecordKind::TD : RecordKind::TEM;
    r.kanal = kanal;
    r.kanalModus = two ? 2 : 1;
    r.fahrenheit = m.unit == SigrokUnit::Fahrenheit;
    const QByteArray flag = flagText(m.flags);
    if (!std::isfinite(m.value) || !flag.isEmpty()) {
        // Overload and an open probe are no reading; a held, minimum, maximum or relative
        // value is not the live temperature.
        o.kind = SigrokOutcome::Kind::NoReading;
        r.wertText = flag.isEmpty() ? QByteArray("OL") : flag;
        return o;
    }
    double wert = m.value;
    int places = std::clamp(m.digits, 0, 4);
    if (m.unit == SigrokUnit::Kelvin) {
        wert -= 273.15;
        places = std::max(places, 2);
    }
    wert = std::round(wert * std::pow(10.0, places)) / std::pow(10.0, places);
    if (wert == 0) wert = 0;   // no "-0.0"
    o.kind = SigrokOutcome::Kind::Reading;
    r.wert = wert;
    r.hasNumber = true;
    r.wertText = QByteArray::number(wert, 'f', places);
    return o;
}

SigrokMeasurement signedSigrokMeasurement(const QString& driver, SigrokMeasurement m) {
    if (driver != QLatin1String("center-309") && driver != QLatin1String("voltcraft-k204")) return m;
    if (!std::isfinite(m.value) || m.digits < 0 || m.digits > 1) return m;
    const double scale = m.digits == 1 ? 10.0 : 1.0;
    const double count = std::round(m.value * scale);
    if (count >= 32768 && count <= 65535) m.value = (count - 65536) / scale;
    return m;
}

SigrokFeed::SigrokFeed(ReceivePath& receive, Watcher& watchers, std::function<void(const QString&)> note)
    : receive_(receive), watchers_(watchers), note_(std::move(note)) {}

void SigrokFeed::take(const SigrokMeasurement& m) {
    const SigrokOutcome o = mapSigrokMeasurement(signedSigrokMeasurement(driver_, m), channels_);
    if (o.kind == SigrokOutcome::Kind::OtherChannel) return;
    if (o.kind == SigrokOutcome::Kind::OtherQuantity) {
        watchers_.invalidRecord();
        if (o.status != noted_) {
            noted_ = o.status;
            if (note_) note_(noted_);
        }
        return;
    }
    if (!noted_.isEmpty()) {
        noted_.clear();
        if (note_) note_(QString());
    }
    receive_.applyReading(o.record);
}
