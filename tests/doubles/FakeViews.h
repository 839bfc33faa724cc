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
    void showGraphTab() override { ++graph; }
    void enableLimit() override { limit = true; }
    void showKanalWert(int ch, const QString& t) override { kanal[ch] = t; }
    void showCursorPos(const QString& t) override { cursor = t; }
    void showClock(const QString& t) override { clock = t; }
    void showAnzMesswerte(const QString& t) override { count = t; }

    bool running = false;
    bool tabLocked = false;
    bool limit = false;
    int graph = 0;
    QString kanal[2], cursor, clock, count;
};

struct FakeDownloadView : DownloadView {
    void setPanel(const QString& t) override { panel << t; }
    void setNextEnabled(bool on) override { nextEnabled = on; }
    void showAnzMesswerte(const QString& t) override { count << t; }
    void closeDialog() override { ++closed; }

    QStringList panel, count;
    bool nextEnabled = true;
    int closed = 0;
};
