#pragma once
// The named operations through which the subsystems call each other. Each subsystem
// installs its own operations when the program is put together (the main window's
// composition root); callers only see these names. An operation not installed does
// nothing and, where it has a result, reports failure (-1 / false / empty).

#include <QString>
#include <cstdint>
#include <functional>

struct Ops {
    // Measurement parameters (fields -> shared variables)
    std::function<void()> ReadParameter;
    std::function<void()> SetStartJetzt;
    // The start-date and start-time checks of the fields: true = invalid (the check has
    // shown its own message), false = valid and taken into StartDatum / StartZeit.
    std::function<bool()> CheckStartDatum;
    std::function<bool()> CheckStartZeit;

    // Device link
    std::function<void()> ReadPortSettings;
    std::function<bool()> ApplyPortSettings;      // true = no failure reported
    std::function<void()> ShowUnit;
    std::function<void()> ClearReceive;
    std::function<void()> ReceiveChars;           // reads waiting characters, parses at most one record
    std::function<void()> ShowGerTyp;             // the modal device-type dialog

    // Conditions and alarms
    std::function<void()> InitBedingungen;
    std::function<bool()> CheckStartBedingung;
    std::function<bool()> CheckStopBedingung;
    std::function<bool()> CheckUeberwachung;
    std::function<void()> AlarmStart;
    std::function<void()> AlarmStop;
    std::function<void()> AlarmUeberwachung;

    // Series files
    std::function<int()> WriteHedFile;
    std::function<int()> ReadHedFile;
    std::function<int(int)> OpenDatFile;
    std::function<int(int)> WriteValue;
    std::function<void()> CloseDatFile;
    std::function<void()> LoadValues;
    std::function<void()> ShowMessreihe;
    std::function<void()> HideMessreihe;

    // Statistics and time labels
    std::function<void()> ResetStatistik;
    std::function<void(int)> UpdateStatistik;
    std::function<void(int)> ShowStatistik;
    std::function<QString(int32_t)> FormatZeit;

    // Table range dialog and the table outputs (TabellenModus 0 export, 1 copy, 2 print)
    std::function<void(int)> ShowExportDialog;
    std::function<void()> ExportTabelle;
    std::function<void()> CopyTabelle;
    std::function<void()> PrintTabelle;

    // Curve view
    std::function<void()> ClearKurve;
    std::function<void()> DrawAchsen;
    std::function<void(int, double)> DrawWert;
    std::function<void()> DrawKurve;
    std::function<void()> ShowKurve;
    std::function<void()> MesskurveDarstellen;   // the display command ("&Messkurve darstellen")
    std::function<void()> ShowCursor;

    // Run engine
    std::function<void()> StopMessung;
    std::function<void()> LockMenus;
    std::function<void()> UnlockMenus;

    // Window title of the main window
    std::function<void(const QString&)> SetCaption;
    std::function<QString()> Caption;
};

// Helpers for optional calls.
template <typename F, typename... A>
inline void callOp(const F& f, A&&... a) { if (f) f(std::forward<A>(a)...); }
