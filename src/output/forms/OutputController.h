#pragma once
// Print and copy on the main window: the curve printed and copied, the parameters copied
// as text, and the value table copied or printed for the range its dialog has set.

#include "base/core/TabellenAusgabe.h"
#include "output/core/TablePrint.h"

#include <QObject>

struct Context;
class CurveDisplay;
class FrmMain;
class SeriesFiles;
class Statistiken;
class Surface;
class QPrinter;

class OutputController : public QObject, public TabellenAusgabe {
    Q_OBJECT
public:
    OutputController(Context& ctx, FrmMain& w, SeriesFiles& dateien, Statistiken& statistik, CurveDisplay& kurve,
                     Surface& kurvenFlaeche);

    void CopyTabelle() override;
    void PrintTabelle() override;
    void SeitenansichtTabelle() override;

    void CopyParameter();
    void CopyMesskurve();
    void PrintKurve();
    void SeitenansichtKurve();   // the printed curve page in a print preview

private:
    bool tabellenDaten(TableTextInput& in);
    TablePrintInput tabellenDruck();
    void tabellenSeiten(QPrinter* printer, const TablePrintInput& in);
    void kurvenSeiten(QPrinter* printer);

    Context& ctx_;
    FrmMain& w_;
    SeriesFiles& dateien_;
    Statistiken& statistik_;
    CurveDisplay& kurve_;
    Surface& kurvenFlaeche_;
};
