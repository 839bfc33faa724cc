#pragma once
// Wires the condition pages: mode and link combos and the program boxes; the alarm
// actions read their settings from these pages when they fire.

#include "measurement/core/ConditionCheck.h"

#include <QObject>
#include <array>

struct Context;
class FrmMain;
class QComboBox;

class ConditionControls : public QObject, public AlarmSettings {
    Q_OBJECT
public:
    ConditionControls(Context& ctx, FrmMain& w);

    // Alarm settings of condition k (0 start, 1 stop, 2 monitoring) as ticked right now.
    AlarmAction action(int k) const override;

private:
    void watchFilling(QComboBox* cbo, int slot);

    Context& ctx_;
    FrmMain& w_;
    std::array<bool, 9> filling_{};   // 0..5 mode combos, 6..8 link combos
};
