#include "live/core/MqttDetails.h"

#include "platform/SettingsStore.h"

bool mqttGiven(const MqttDetails& a) {
    // As the check reads them: a broker of blanks is none, any other text counts.
    return !a.broker.trimmed().isEmpty() || !a.prefix.isEmpty() || !a.user.isEmpty() ||
           !a.passwordFile.isEmpty() || !a.cafile.isEmpty();
}

MqttDetails mqttDetailsFromSettings(SettingsStore& store) {
    const QString network = QStringLiteral("Netz");
    auto read = [&](const char* key) { return store.read(network, QString::fromLatin1(key), QString()).trimmed(); };
    return {read("Mqtt"), read("MqttTopic"), read("MqttUser"), read("MqttPasswordFile"), read("MqttCafile")};
}

MqttDetails mqttDetailsTogether(const MqttDetails& stored, const MqttDetails& commandLine) {
    auto one = [](const QString& g, const QString& b) { return b.isEmpty() ? g : b; };
    return {one(stored.broker, commandLine.broker), one(stored.prefix, commandLine.prefix),
            one(stored.user, commandLine.user), one(stored.passwordFile, commandLine.passwordFile),
            one(stored.cafile, commandLine.cafile)};
}
