/*
 * Write fills the map that read consults, and tests can also preset or inspect it directly; a
 * refused read leaves its text for errorText.
 */
#pragma once
#include "platform/SettingsStore.h"

#include <QMap>

// Settings store double: an in-memory map of "section/key" to value.
class MemorySettingsStore : public SettingsStore {
public:
    QMap<QString, QString> values;   // key "Section|Key"
    bool failReads = false;

    QString read(const QString& section, const QString& key, const QString& def) override {
        // Even a stored key yields def here, and error_ keeps its text after failReads is reset.
        if (failReads) { error_ = QStringLiteral("Zugriff verweigert"); return def; }
        return values.value(section + QLatin1Char('|') + key, def);
    }
    bool write(const QString& section, const QString& key, const QString& value) override {
        values[section + QLatin1Char('|') + key] = value;
        return true;
    }
    QString errorText() const override { return error_; }

private:
    QString error_;
};
