#include "measurement/forms/StatisticsForm.h"

#include "base/core/NumText.h"
#include "base/core/V.h"
#include "base/forms/FrmMain.h"

#include <QLabel>

void StatisticsForm::ResetStatistik() {
    StatisticsCalculator::ResetStatistik();
    for (int ch = 0; ch < 2; ++ch) {
        w_.lblMin[ch]->clear();
        w_.lblMax[ch]->clear();
        w_.lblDurchschnitt[ch]->clear();
    }
}

void StatisticsForm::ShowStatistik(int ch) {
    if (ch < 0 || ch > 1) return;
    w_.lblMin[ch]->setText(NumText::Fixed1(v_.MinWert[ch]));
    w_.lblMax[ch]->setText(NumText::Fixed1(v_.MaxWert[ch]));
    w_.lblDurchschnitt[ch]->setText(NumText::Fixed1(v_.MittelWert[ch]));
}
