#pragma once
// The parameter summary of a series, as text for the clipboard and as the block printed
// under the curve. Both are built from what the fields and labels show right now.

#include <QString>
#include <array>

struct HedData;
struct V;

struct ParameterInfo {
    QString datName;
    QString obereGrenze, untereGrenze, intervallZeit, anzMesswerte;   // field texts
    double startDatumZeit = 0;                                          // date value
    std::array<QString, 2> threshold;                                   // txtTriggerschwelle(0..1)
    std::array<int, 2> triggerModus{0, 0};                              // start condition per channel
    std::array<QString, 2> minText, maxText, meanText;                 // statistics label captions
    QString einheitText;                                                // " °C" / " °F"
    int kanalModus = 0;
    int aktKanal = 0;
    QString descr;                                                      // description, lines joined by CR LF
};

// Whether the block of channel k (0, 1) belongs to the summary.
bool ChannelBlockVisible(const ParameterInfo& p, int k);

// The summary's sentence on how the run started: "Die Messung wurde gestartet " with
// "nach dem Unterschreiten der", "nach dem Überschreiten der" or "ohne", and
// " Triggerschwelle"; one text each, so that a translation can say it its own way.
QString StartedText(int triggerModus);

// "dd.mm.yy" and "hh:mm" of a date value.
QString StartDatumText(double startDatumZeit);
QString StartZeitText(double startDatumZeit);

// The clipboard text: lines end with CR alone, LF CR after the channel 1 average, the
// description appended unchanged.
QString ParameterText(const ParameterInfo& p);

// The summary of a series read from its files, without a window: the field texts as the
// header reader fills them (numbers in the regional format, "-" for the threshold of a
// condition without threshold, whole numbers without leading zeros), the statistics
// labels as the loader leaves them ("#0.0" for a channel that has values, empty for one
// that has none) and the description with CR LF line breaks. `v` holds the series after
// ValuesFile::LoadValues: DatName, KanalModus, AktKanal, MessZaehler, Werte, statistics.
ParameterInfo ParameterInfoFromHeader(const HedData& header, const V& v);
