#pragma once
// The engines' views as the tests see them: each operation leaves what it would show in
// a field, so a test reads what the window would show.

#include "device/core/DownloadEngine.h"
#include "measurement/core/RunEngine.h"

#include <QStringList>

#include <QString>

struct FakeRunView : RunView {
    void setStartControls(bool r) override { running = r; }
    void setTabLocked(bool l) override { tabLocked = l; }
    void showGrafikTab() override { ++grafik; }
    void enableGrenze() override { grenze = true; }
    void showKanalWert(int ch, const QString& t) override { kanal[ch] = t; }
    void showCursorPos(const QString& t) override { cursor = t; }
    void showUhr(const QString& t) override { uhr = t; }
    void showAnzMesswerte(const QString& t) override { anz = t; }

    bool running = false;
    bool tabLocked = false;
    bool grenze = false;
    int grafik = 0;
    QString kanal[2], cursor, uhr, anz;
};

struct FakeDownloadView : DownloadView {
    void setPanel(const QString& t) override { panel << t; }
    void setNextEnabled(bool on) override { nextEnabled = on; }
    void showAnzMesswerte(const QString& t) override { anz << t; }
    void closeDialog() override { ++geschlossen; }

    QStringList panel, anz;
    bool nextEnabled = true;
    int geschlossen = 0;
};
