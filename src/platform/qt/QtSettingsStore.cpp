#include "platform/qt/QtSettingsStore.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace {
QString keyPath(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }
}  // namespace

QtSettingsStore::QtSettingsStore()
    : path_(QSettings(QSettings::IniFormat, QSettings::UserScope, Settings::Application, Settings::Application)
                .fileName()) {}

QtSettingsStore::QtSettingsStore(const QString& iniPath) : path_(iniPath) {}

QString QtSettingsStore::read(const QString& section, const QString& key, const QString& defaultValue) {
    QSettings s(path_, QSettings::IniFormat);
    switch (s.status()) {
    case QSettings::AccessError:
        error_ = QCoreApplication::translate("QtSettingsStore", "Die Einstellungsdatei %1 kann nicht gelesen werden.").arg(path_);
        return defaultValue;
    case QSettings::FormatError:
        error_ = QCoreApplication::translate("QtSettingsStore", "Die Einstellungsdatei %1 ist fehlerhaft.").arg(path_);
        break;  // what could be read is still used
    case QSettings::NoError:
        error_.clear();
        break;
    }
    const QVariant v = s.value(keyPath(section, key));
    if (!v.isValid()) return defaultValue;
    // An unquoted value with commas comes back as a list; it was one text in the file.
    if (v.userType() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

bool QtSettingsStore::write(const QString& section, const QString& key, const QString& value) {
    QSettings s(path_, QSettings::IniFormat);
    s.setValue(keyPath(section, key), value);
    s.sync();
    // A format error of the old file is repaired by the write; only access counts here.
    if (s.status() == QSettings::AccessError) {
        error_ = QCoreApplication::translate("QtSettingsStore", "Die Einstellungsdatei %1 kann nicht geschrieben werden.").arg(path_);
        return false;
    }
    error_.clear();
    return true;
}
