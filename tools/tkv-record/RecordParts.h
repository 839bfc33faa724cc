#pragma once
// The small parts that stand in for the window when a run has no screen: the parameter
// fields as plain texts, the main window's operations, an empty curve, message boxes and
// the status line on stderr, the beep as the terminal bell, and the settings store with the
// port of the command line laid over it. Each implements the interface the core expects.

#include "base/core/Hauptfenster.h"
#include "base/core/CurveDisplay.h"
#include "base/core/DeviceLink.h"
#include "base/core/Parameter.h"
#include "device/core/DownloadEngine.h"
#include "device/core/ReceivePath.h"
#include "measurement/core/ParameterChecks.h"
#include "measurement/core/RunEngine.h"
#include "measurement/core/ParameterTexts.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"

#include <QString>
#include <array>
#include <cstdio>
#include <cstdlib>

struct V;
class Messages;

// The parameter fields as texts (what the window's text boxes would hold).
class OptionFields : public ParameterTexts {
public:
    QString text(Field f) const override { return texts_[size_t(f)]; }
    void setText(Field f, const QString& text) override { texts_[size_t(f)] = text; }
    void setFocus(Field, bool) override {}

private:
    std::array<QString, FieldCount> texts_;
};

// Parameter over the program's own checks on the option texts.
class RecordParameter : public Parameter {
public:
    RecordParameter(V& v, Messages& msg) : checks(v, msg, fields) {}
    void ReadParameter() override { checks.ReadParameter(); }
    void SetStartJetzt() override { checks.SetStartJetzt(); }
    bool CheckStartDatum() override { return checks.CheckStartDatum(); }
    bool CheckStartZeit() override { return checks.CheckStartZeit(); }

    OptionFields fields;
    ParameterChecks checks;
};

// The main window's operations without a window: the caption is kept, Stop goes to the run.
class RecordWindow : public Hauptfenster {
public:
    void SetCaption(const QString& text) override { caption_ = text; }
    QString Caption() const override { return caption_; }
    void LockMenus() override {}
    void UnlockMenus() override {}
    void StopMessung() override;

    RunControl* run = nullptr;   // the recorder's run

private:
    QString caption_;
};

// The views of the engines without a window: nothing is shown.
class HeadlessViews : public RunView, public DownloadView, public ReceivePath::Display {
public:
    // RunView
    void setStartControls(bool) override {}
    void setTabLocked(bool) override {}
    void showGraphTab() override {}
    void enableLimit() override {}
    void showKanalWert(int, const QString&) override {}
    void showCursorPos(const QString&) override {}
    void showClock(const QString&) override {}
    void showAnzMesswerte(const QString&) override {}   // also DownloadView's

    // DownloadView
    void setPanel(const QString&) override {}
    void setNextEnabled(bool) override {}
    void closeDialog() override {}

    // ReceivePath::Display
    void setReading(int, const QString&) override {}
    void setUnitLabels(const QString&) override {}
    void restartWatchdog() override {}
};

// No curve is drawn.
class HeadlessCurve : public CurveDisplay {
public:
    void ClearKurve() override {}
    void DrawAchsen() override {}
    void DrawWert(int, double) override {}
    void DrawKurve() override {}
    void ShowKurve() override {}
    void DrawCurve() override {}
    void ShowCursor() override {}
};

// Message boxes as lines on stderr. A question is answered with OK only when the command
// line allowed it (--overwrite); every file or printer dialog is cancelled.
class ConsoleDialogs : public Dialogs {
public:
    MsgResult messageBox(MsgIcon icon, const QString& title, const QString& text, MsgButtons buttons) override;
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileProposed(const QString&, const QString&, const QString&) override { return {}; }
    bool choosePrinter(QPrinter*) override { return false; }
    void printPreview(QPrinter*, const std::function<void(QPrinter*)>&) override {}

    bool responseOk = false;
    // The status line: an information box that only repeats it is not printed twice.
    const Messages* status = nullptr;
    int errorBoxes = 0;        // boxes with the critical icon so far
    QString lastError;
    std::FILE* target = stderr;
};

// Starting alarm programs without a shell; the beep is BEL on stderr when it is a terminal.
class ConsoleShell : public Shell {
public:
    bool openDocument(const QString&) override { return false; }
    bool startProgram(const QString& commandLine) override;
    void beep() override;
    int beeps = 0;
};

// Nothing is copied anywhere. Nothing a headless run does reads a picture from the
// clipboard; image() is never called, and not making a QImage keeps QtGui out of the program.
class NoClipboard : public Clipboard {
public:
    void setText(const QString&) override {}
    void setImage(const QImage&) override {}
    QString text() const override { return {}; }
    [[noreturn]] QImage image() const override { std::abort(); }
};

// The per-user settings store as the program reads it, with the device of --port laid over
// the key Schnittstellen/Com<N> of the port in use. The recorder never writes the store:
// it must not change what the desktop program finds. A write is refused (false, nothing
// written); nothing the recorder runs writes settings.
class RecordSettings : public SettingsStore {
public:
    explicit RecordSettings(SettingsStore& base) : base_(base) {}
    QString read(const QString& section, const QString& key, const QString& defaultValue) override;
    bool write(const QString&, const QString&, const QString&) override { return false; }
    QString errorText() const override { return base_.errorText(); }

    void overlayPort(int number, const QString& device) {
        number_ = number;
        device_ = device;
    }

private:
    SettingsStore& base_;
    int number_ = 0;
    QString device_;
};

// The device-type dialog cannot be shown: the settings of the type are taken as read.
class NoDevicesDialog : public PortSetup {
public:
    void ReadPortSettings() override {}
    bool ApplyPortSettings() override { return false; }
    void ShowGerTyp() override {}
};
