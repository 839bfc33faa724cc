#pragma once
// The one-line hints of the main window: shown in the status line when a field gets the
// focus or a tab is chosen, and the tool tips of the window design. Controls are named by
// their control name without index ("cboStartTrigger" stands for every element).

#include <QString>

// Hint of a control when it gets the focus; empty when the control has none.
QString FocusHint(const QString& controlName);
// Hint of a tab of SSTab1 (0..6); empty for any other index.
QString TabHint(int index);
// Tool tip of a control; empty when it has none.
QString ToolTipText(const QString& controlName);
