#include "output/forms/ParameterInfoForm.h"

#include "base/core/V.h"
#include "base/forms/FrmMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

ParameterInfo GatherParameterInfo(const V& v, const FrmMain& w) {
    ParameterInfo p;
    p.datName = v.DatName;
    p.obereGrenze = w.txtObereGrenze->text();
    p.untereGrenze = w.txtUntereGrenze->text();
    p.intervallZeit = w.txtIntervallZeit->text();
    p.anzMesswerte = w.txtAnzMesswerte->text();
    p.startDatumZeit = v.StartDatumZeit;
    for (int k = 0; k < 2; ++k) {
        p.threshold[k] = w.txtTriggerschwelle[k]->text();
        p.triggerModus[k] = v.TriggerModus[k];
        p.minText[k] = w.lblMin[k]->text();
        p.maxText[k] = w.lblMax[k]->text();
        p.meanText[k] = w.lblDurchschnitt[k]->text();
    }
    p.einheitText = v.EinheitText;
    p.kanalModus = v.KanalModus;
    p.aktKanal = v.AktKanal;
    // The description field keeps its line breaks as CR LF, as the series files do.
    QString descr = w.txtBeschr->toPlainText();
    descr.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    p.descr = descr;
    return p;
}
