#pragma once
// The program put together: the main window and every subsystem's controller, in the
// order they depend on each other, each handed the interfaces it uses. main() creates one
// over the Qt platform objects; tests create one over the doubles.
//
//   fenster     Hauptfenster   caption, menu lock, StopMessung
//   parameter   Parameter      the parameter fields and their checks
//   statistik   Statistics    statistics, time labels, the "Min-Max" labels
//   bedingungen Conditions    start/stop/monitoring conditions, alarms (settings from the pages)
//   receive     Receiver       the receive path (monitoring condition on every record), the
//                              reading fields' watchdog
//   silence                     the instrument's silence, told to the watchers and to a run
//   device      PortSetup      port settings and the device-type dialog
//   sigrok                     an instrument libsigrok decodes, when the sigrok type is chosen
//   dateien     SeriesFiles    header and values file, loading, series view
//   curve       CurveDisplay   curve view on the curve area
//   run, download              the run engine and the memory download
//   output      TableOutput print and copy
//   fileCommands               "&Datei" commands and the table range dialog
//   shell                      hints, status line, resizing, about, manual, end
//   watchers                 the watchers of the instrument link and of the run: the
//                              receive path, the reconnect and the run tell this list

#include "app/core/ProgramOptions.h"
#include "base/core/Watcher.h"
#include "base/forms/WindowControl.h"
#include "base/forms/FrmMain.h"
#include "app/forms/ShellController.h"
#include "curve/forms/CurveController.h"
#include "device/forms/DeviceController.h"
#include "device/forms/DownloadController.h"
#include "device/forms/ReceiveController.h"
#include "device/forms/SigrokController.h"
#include "device/core/SilenceWatch.h"
#include "files/forms/FileCommandsController.h"
#include "files/forms/SeriesFilesForm.h"
#include "measurement/core/ConditionCheck.h"
#include "measurement/core/AlarmNotification.h"
#include "measurement/forms/ConditionControls.h"
#include "platform/qt/DBusNotifier.h"

#include <memory>
#include "measurement/forms/ParameterFields.h"
#include "measurement/forms/RunController.h"
#include "measurement/forms/StatisticsForm.h"
#include "output/forms/OutputController.h"

struct Context;

class Program {
public:
    // notifier: where alarm notifications go; the session bus when none is given.
    explicit Program(Context& ctx, Notifier* notifier = nullptr);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The start-up sequence of the loading main window (not shown yet).
    void start(const QString& programFolder);
    // The start-up sequence, then the window is shown. A series named on the command line
    // is opened once the event loop runs, as "Datei / Öffnen" opens a chosen file.
    void launch(const QString& programFolder, const ProgramOptions& options = {});

    Context& ctx;
    FrmMain w;
    WatcherList watchers;
    WindowControl window;
    ParameterFields parameter;
    StatisticsForm statistics;
    ConditionControls conditionControls;
    // An alarm with its beep ticked also posts a desktop notification (over the session
    // bus, unless the composition is handed another notifier: then no bus is touched).
    std::unique_ptr<DBusNotifier> sessionBus;
    AlarmNotification alarmMessage;
    ConditionCheck conditions;
    ReceiveController receive;
    // Silent as long as the reading fields wait before "(kein)".
    SilenceWatch silence;
    DeviceController device;
    // The sigrok type's instrument, when one is chosen: its readings into the receive path.
    SigrokController sigrok;
    SeriesFilesForm files;
    CurveController curve;
    RunController run;
    DownloadController download;
    OutputController output;
    FileCommandsController fileCommands;
    ShellController shell;

    // Stop, whoever asks (Esc on the curve): the download's "Abbrechen" while one goes,
    // else the run's Stop.
    struct Stop final : RunControl {
        explicit Stop(Program& pp) : p(pp) {}
        void StopMessung() override;
        Program& p;
    } stop{*this};
};
