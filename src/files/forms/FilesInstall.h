#pragma once
// Installs the operations of the series files and of the statistics.

struct Context;
class FrmMain;

// WriteHedFile, ReadHedFile, OpenDatFile, WriteValue, CloseDatFile, LoadValues,
// ResetStatistik, UpdateStatistik, ShowStatistik and FormatZeit.
void installFiles(Context& ctx, FrmMain& w);
