#include "measurement/forms/ConditionControls.h"

#include "base/core/Context.h"
#include "base/forms/FrmMain.h"
#include "measurement/core/Condition.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <array>
#include <utility>

ConditionControls::ConditionControls(Context& ctx, FrmMain& w) : ctx_(ctx), w_(w) {
    for (int e = 0; e < 6; ++e) {
        watchFilling(w.cboStartTrigger[e], e);
        // Also runs when a command selects an item (a new series chooses its defaults).
        connect(w.cboStartTrigger[e], &QComboBox::currentIndexChanged, this, [this, e](int index) {
            if (index < 0 || filling_[e]) return;
            ctx_.v.TriggerModus[e] = index;
            // The stored threshold keeps its value until the field is checked.
            w_.txtTriggerschwelle[e]->setText(index == ModeNone ? QStringLiteral("-") : QStringLiteral("0"));
        });
    }
    for (int k = 0; k < 3; ++k) {
        watchFilling(w.cboVerkn[k], 6 + k);
        connect(w.cboVerkn[k], &QComboBox::currentIndexChanged, this, [this, k](int index) {
            if (index >= 0 && !filling_[6 + k]) ctx_.v.Verknuepfung[k] = index;
        });
    }
    const std::array<std::pair<QCheckBox*, QLineEdit*>, 3> programs = {
        std::pair{w.chkLaunchPrgStart, w.txtLaunchPrgStart},
        std::pair{w.chkLaunchPrgStop, w.txtLaunchPrgStop},
        std::pair{w.chkLaunchPrgWatch, w.txtLaunchPrgWatch}};
    for (const auto& [chk, txt] : programs) {
        txt->setEnabled(chk->isChecked());
        connect(chk, &QCheckBox::toggled, txt, &QLineEdit::setEnabled);
    }
}

void ConditionControls::watchFilling(QComboBox* cbo, int slot) {
    // The combo selects its first item by itself when the items are filled in; that is
    // no choice of the user and leaves the mode, the link and the threshold text alone.
    connect(cbo->model(), &QAbstractItemModel::rowsAboutToBeInserted, this, [this, slot] { filling_[slot] = true; });
    connect(cbo->model(), &QAbstractItemModel::rowsInserted, this, [this, slot] { filling_[slot] = false; });
}

AlarmAction ConditionControls::action(int k) const {
    QCheckBox* beep = k == 0 ? w_.chkHupeStart : k == 1 ? w_.chkHupeStop : w_.chkHupeWatch;
    QCheckBox* prg = k == 0 ? w_.chkLaunchPrgStart : k == 1 ? w_.chkLaunchPrgStop : w_.chkLaunchPrgWatch;
    QLineEdit* command = k == 0 ? w_.txtLaunchPrgStart : k == 1 ? w_.txtLaunchPrgStop : w_.txtLaunchPrgWatch;
    return AlarmAction{beep->isChecked(), prg->isChecked(), command->text()};
}
