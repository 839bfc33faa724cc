#pragma once
// The per-user settings store: an INI file read and written through QSettings,
// by default $XDG_CONFIG_HOME/TKV32/TKV32.ini (~/.config/TKV32/TKV32.ini).
//
// Section names may contain "/" ("QX9100/9200", "QX8100/8200"). The file keeps them the
// way the INI format of QSettings keeps nested groups: the part before the first "/"
// is the section header and the rest stands before every key with a backslash:
//
//     [QX9100]
//     9200\ComPort=" 2"
//
// A hand-written [QX9100/9200] section with plain keys names the same settings and reads
// the same; the next write stores it in the form above. Values with leading blanks are
// quoted by QSettings (" 2"); a hand-written unquoted list such as Settings=1200,N,8,1
// is read back as the one text it is.
//
// Every call works on a fresh QSettings view of the file, so a change made by another
// program (or by hand) is seen at the next read, and every write reaches the disk at once.

#include "platform/SettingsStore.h"

class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore();                               // the per-user store of TKV32
    explicit QtSettingsStore(const QString& iniPath); // a store in the given file

    QString read(const QString& section, const QString& key, const QString& defaultValue) override;
    bool write(const QString& section, const QString& key, const QString& value) override;
    QString errorText() const override { return error_; }

    QString fileName() const { return path_; }

private:
    QString path_;
    QString error_;
};
