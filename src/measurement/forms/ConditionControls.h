#pragma once
// Wires the condition pages: mode and link combos, the program boxes, and the condition
// and alarm operations, which read the alarm settings from the window when they fire.

#include "measurement/core/Alarm.h"

#include <QObject>
#include <array>

struct Context;
class FrmMain;
class QComboBox;

class ConditionControls : public QObject {
    Q_OBJECT
public:
    ConditionControls(Context& ctx, FrmMain& w);

    // Alarm settings of condition k (0 start, 1 stop, 2 monitoring) as ticked right now.
    AlarmAktion aktion(int k) const;

private:
    void watchFilling(QComboBox* cbo, int slot);

    Context& ctx_;
    FrmMain& w_;
    std::array<bool, 9> filling_{};   // 0..5 mode combos, 6..8 link combos
};

// Creates the controller (owned by the window) and installs the condition and alarm operations.
ConditionControls* installConditionControls(Context& ctx, FrmMain& w);
