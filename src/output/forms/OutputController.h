#pragma once
// Print and copy on the main window: the curve printed and copied, the parameters copied
// as text, and the value table copied or printed for the range its dialog has set.

#include "base/core/TableOutput.h"
#include "output/core/TablePrint.h"

#include <QObject>

struct Context;
class CurveDisplay;
class FrmMain;
class SeriesFiles;
class Statistics;
class Surface;
class QPrinter;

class OutputController : public QObject, public TableOutput {
    Q_OBJECT
public:
    OutputController(Context& ctx, FrmMain& w, SeriesFiles& files, Statistics& statistics, CurveDisplay& curve,
                     Surface& curvesArea);

    void CopyTabelle() override;
    void PrintTabelle() override;
    void PreviewTable() override;

    void CopyParameter();
    void CopyCurve();
    void PrintKurve();
    void PreviewCurve();         // the printed curve page in a print preview

private:
    bool tableData(TableTextInput& in);
    TablePrintInput tablePrint();
    void tablePages(QPrinter* printer, const TablePrintInput& in);
    void curvesPages(QPrinter* printer);

    Context& ctx_;
    FrmMain& w_;
    SeriesFiles& files_;
    Statistics& statistics_;
    CurveDisplay& curve_;
    Surface& curvesArea_;
};
