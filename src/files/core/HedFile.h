#pragma once
// The header file of a series ("HED"): writer of the current layout (marker -2500) and
// reader of the layouts 25, 21, 20 and 10. Works on a plain record; the main window's
// header form moves it to and from the controls.

#include <QByteArray>
#include <QString>
#include <array>
#include <bitset>

class ItemReader;
struct V;

struct HedData {
    double ObereGrenze = 0, UntereGrenze = 0;
    double IntervallZeit = 0;
    int AnzMesswerte = 0;
    std::array<double, 6> Schwelle{};      // condition entries: base + channel (0 start, 2 stop, 4 watch)
    std::array<int, 6> TriggerModus{};     // 0 without threshold, 1 below, 2 above
    std::array<int, 3> Verknuepfung{};     // 0 start, 1 stop, 2 watch: 0 AND, 1 OR
    std::array<bool, 3> Beep{};            // chkHupeStart / Stop / Watch
    std::array<bool, 3> LaunchPrg{};       // chkLaunchPrgStart / Stop / Watch
    std::array<QString, 3> PrgLine{};      // txtLaunchPrgStart / Stop / Watch
    bool Celsius = true;
    int KanalModus = 0;
    int Day = 0, Month = 0, Year = 0, Std = 0, Min = 0;
    QString Description;                   // lines separated by "\n"
};

// The header items in the order of the current layout (item k is line k + 2). Older
// layouts read a subsequence of them.
namespace HedField {
constexpr int ObereGrenze = 0;
constexpr int UntereGrenze = 1;
constexpr int IntervallZeit = 2;
constexpr int AnzMesswerte = 3;
// Condition k (0 start, 1 stop, 2 watch) occupies eight items from 4 + 8k.
constexpr int Schwelle(int entry) { return 4 + 8 * (entry / 2) + 2 * (entry % 2); }
constexpr int TriggerModus(int entry) { return Schwelle(entry) + 1; }
constexpr int Verknuepfung(int k) { return 4 + 8 * k + 4; }
constexpr int Beep(int k) { return 4 + 8 * k + 5; }
constexpr int LaunchPrg(int k) { return 4 + 8 * k + 6; }
constexpr int PrgLine(int k) { return 4 + 8 * k + 7; }
constexpr int Celsius = 28;
constexpr int KanalModus = 29;
constexpr int Day = 30;
constexpr int Month = 31;
constexpr int Year = 32;
constexpr int Std = 33;
constexpr int Min = 34;
constexpr int Count = 35;
}  // namespace HedField

struct HedReading {
    HedData data;                           // starts as the record handed in; read items overwrite it
    std::bitset<HedField::Count> readBack;  // items read (and stored) before the end or the failure
    bool descriptionRead = false;           // the description was reached (the read succeeded)
    int version = 0;                        // the layout: 25, 21, 20, 10; 0 when not even the first item was read
    bool ok = false;
};

namespace HedFile {

// The parameter part of the record from the shared variables: limits, interval, number of
// values, thresholds, modes, links, unit, channel mode and the start date and time of
// StartDatumZeit. Alarm actions, program lines and the description come from the controls.
HedData fromV(const V& v);

// One text line of a program command line or a description: written as it stands, or
// as a quoted item when it holds a comma or begins with a blank (so it reads back whole);
// a line that itself holds a double quote stays as it is.
QByteArray textLine(const QString& line);

// The whole header file in the current layout: 36 lines and the description, CR LF each.
// The interval (line 4) is written "00000" when it is a whole number of seconds, and as
// its shortest decimal text with "." when it has a fraction ("0.1", "2.5"), so it reads
// back exactly.
QByteArray format(const HedData& d);

// Writes the header beside the old one and puts it in place only when it is complete and
// on disk; on failure the old header stays as it was. When no new file can be made there
// (a full disk, a quota, a folder that cannot be written) and the old header differs only
// in the number of values and the channel mode, those fields are written over the old ones
// in place (same width, synced) instead. 0 = written, -1 = failed.
int write(const QString& path, const HedData& d);

// Reads a header of any layout (the items of each layout are the table kFields in
// HedFile.cpp). Items are taken one after another into `start`; the read ends at the
// first failure (too few lines, a text where a number belongs, a mode or link the combos
// do not have), with `readBack` telling which items arrived.
HedReading parse(ItemReader& reader, const HedData& start);

// True when day, month and year name a real calendar day in the years 1994 to 2100.
bool dateValid(int day, int month, int year);

}  // namespace HedFile
