#include "measurement/forms/StatistikView.h"

#include "app/core/NumText.h"
#include "app/core/V.h"
#include "app/forms/FrmMain.h"

#include <QLabel>

namespace StatistikView {

void leeren(FrmMain& w) {
    for (int ch = 0; ch < 2; ++ch) {
        w.lblMin[ch]->clear();
        w.lblMax[ch]->clear();
        w.lblDurchschnitt[ch]->clear();
    }
}

void zeigen(FrmMain& w, const V& v, int ch) {
    if (ch < 0 || ch > 1) return;
    w.lblMin[ch]->setText(NumText::Fixed1(v.MinWert[ch]));
    w.lblMax[ch]->setText(NumText::Fixed1(v.MaxWert[ch]));
    w.lblDurchschnitt[ch]->setText(NumText::Fixed1(v.MittelWert[ch]));
}

}  // namespace StatistikView
