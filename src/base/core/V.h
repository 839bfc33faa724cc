#pragma once
// The shared state of the program: the current series, the instrument link and the
// curve view. One object, created once by the application and handed to whoever
// needs it. Member names are the names every subsystem uses.

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

class Surface;

constexpr double KEIN_WERT = -300.0;   // "no value" in Werte
constexpr int MAX_SAMPLES = 10001;     // samples 0 .. 10000
constexpr double TEMP_MAX = 1150.0;    // highest temperature a field accepts
constexpr double TEMP_MIN = -200.0;    // lowest temperature a field accepts

// OpenDatFile modes
constexpr int DatLesen = 0;
constexpr int DatNeu = 1;
constexpr int DatAnhaengen = 2;
constexpr int DatNeuFragen = 3;

// The part of the shared state that a full redraw of the curve sets: the drawing target,
// layout, view, zoom and cursor, and the running count and time of the redraw. The curve
// print keeps a copy of it and puts it back, so the screen is as it was.
struct CurveViewState {
    Surface* Ziel = nullptr;
    bool DruckModus = false;
    int DruckZeilen = 0;
    double ZeitSchritt = 0;
    int32_t ZeitAchseStart = 0;
    int32_t ZeitAktuell = 0;
    int AnzSichtbar = 0;
    int SichtStart = 0;
    int ZoomStufe = 0;
    int ZoomFaktor = 0;
    int CursorIndex = 0;
    float CursorX = 0;
    int Einheit = 0, KurveLinks = 0, KurveOben = 0, KurveBreite = 0, KurveHoehe = 0, ZeitAchseY = 0;
    double XFaktor = 0, YFaktor = 0;
    double MessZaehler = 0;   // also the count of measurements of a run
    std::array<double, 3> LetztesX{0, 0, 0};
    std::array<int, 3> LetztesY{0, 0, 0};
    // The second cursor of the cursor pair: its sample (-1 = none) and where its line is
    // drawn on the curve area (0 = not drawn).
    int CursorIndex2 = -1;
    float CursorX2 = 0;
};

struct V : CurveViewState {
    // Each slot is filled where it lies: building them as copies of one filled column would
    // hold a fourth column in memory for a moment. The third slot takes only what a values
    // file writes into it (nothing reads it): it is filled when such a record comes
    // (ensureThirdSlot), so that 80 kB are not kept filled for it in every program.
    V() : Werte(3) { ensureChannels(); }
    // Without the two channels' slots until a values file is loaded (ensureChannels): for
    // tkv-record, which writes its values to the files and never reads them back here.
    struct WithoutValues {};
    explicit V(WithoutValues) : Werte(3) {}
    void ensureChannels() {
        for (int slot = 0; slot < 2; ++slot)
            if (Werte[size_t(slot)].empty()) Werte[size_t(slot)].assign(MAX_SAMPLES, KEIN_WERT);
    }
    void ensureThirdSlot() {
        if (Werte[2].empty()) Werte[2].assign(MAX_SAMPLES, KEIN_WERT);
    }
    // Both channels without values (slots not there yet stay away).
    void clearChannels() {
        for (int slot = 0; slot < 2; ++slot) std::fill(Werte[size_t(slot)].begin(), Werte[size_t(slot)].end(), KEIN_WERT);
    }

    // Instrument type and serial port
    QString GerTyp;
    QString GerTypTitel;
    int ComPortNr = 0;
    QString ComSettings;
    int ComHandshake = 0;
    bool ComRTS = false;
    QString CfgBaud, CfgParitaet, CfgDatenBits, CfgStopBits;
    int32_t TimeOut = 0;

    // Receive path. A reading itself travels as a value (Reading) to the run, the download
    // and the watchers; what stays here is shared with the window and the files.
    QString EmpfangsSatz;                     // the record being assembled
    int AktKanal = 0;                         // the channel last received or loaded (the parameter text's block)
    std::array<double, 3> AktWert{0, 0, 0};   // the value WriteValue(slot) writes (the download's store)
    int KanalModus = 0;                       // the series' channels, as the header states them
    bool Celsius = true;
    QString EinheitText;

    // Parameters of the series
    double ObereGrenze = 0, UntereGrenze = 0;
    double IntervallZeit = 0;
    int AnzMesswerte = 0;
    double StartDatum = 0, StartZeit = 0;   // platform date values: days since 30.12.1899, time as fraction
    double StartDatumZeit = 0;
    int32_t StartSekunde = 0;

    // Conditions and alarms
    std::array<double, 7> Schwelle{};
    std::array<int, 7> TriggerModus{};
    std::array<bool, 7> BedingungErfuellt{};
    std::array<int, 4> Verknuepfung{};
    bool UeberwachungPrgGestartet = false;

    // Run and download. The run sets MessungLaeuft and WarteAufStartZeit with its state
    // (RunEngine::setPhase); a memory download sets MessungLaeuft while it goes.
    bool MessungLaeuft = false;
    bool DownloadLaeuft = false;
    bool WarteAufStartZeit = false;
    // MessZaehler and ZeitAktuell: see CurveViewState

    // Statistics
    std::array<double, 3> MinWert{1150, 1150, 1150};
    std::array<double, 3> MaxWert{-200, -200, -200};
    std::array<double, 3> SummeWerte{0, 0, 0};
    std::array<double, 3> MittelWert{0, 0, 0};

    // Series files and table range
    QString BasisName;
    QString DatName;
    bool DateiOffen = false;
    // Header file that Open found when its extension is not spelled "HED" (archives copied
    // with other letter case); empty otherwise. The header reader reads it in place of
    // BasisName + "HED" while it is set.
    QString HedName;
    std::vector<std::vector<double>> Werte;   // Werte[slot][sample], slot 0..2 (2 empty until used), sample 0..10000
    int ErsterWert = 0, LetzterWert = 0;
    int TabellenModus = 0;

    // Curve view (the rest: CurveViewState)
    bool ZoomZiehen = false;
    int ZiehStartX = 0, ZiehStartIndex = 0;

    void clearValues() {
        for (auto& slot : Werte) std::fill(slot.begin(), slot.end(), KEIN_WERT);
    }
};
