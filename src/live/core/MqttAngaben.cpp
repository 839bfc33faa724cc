#include "live/core/MqttAngaben.h"

#include "platform/SettingsStore.h"

bool mqttGiven(const MqttAngaben& a) {
    // As the check reads them: a broker of blanks is none, any other text counts.
    return !a.broker.trimmed().isEmpty() || !a.praefix.isEmpty() || !a.benutzer.isEmpty() ||
           !a.passwortDatei.isEmpty() || !a.cafile.isEmpty();
}

MqttAngaben mqttAngabenAusEinstellungen(SettingsStore& store) {
    const QString netz = QStringLiteral("Netz");
    auto lies = [&](const char* key) { return store.read(netz, QString::fromLatin1(key), QString()).trimmed(); };
    return {lies("Mqtt"), lies("MqttTopic"), lies("MqttUser"), lies("MqttPasswordFile"), lies("MqttCafile")};
}

MqttAngaben mqttAngabenZusammen(const MqttAngaben& gespeichert, const MqttAngaben& befehlszeile) {
    auto eins = [](const QString& g, const QString& b) { return b.isEmpty() ? g : b; };
    return {eins(gespeichert.broker, befehlszeile.broker), eins(gespeichert.praefix, befehlszeile.praefix),
            eins(gespeichert.benutzer, befehlszeile.benutzer), eins(gespeichert.passwortDatei, befehlszeile.passwortDatei),
            eins(gespeichert.cafile, befehlszeile.cafile)};
}
