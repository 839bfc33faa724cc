#pragma once
// The main window's menu shortcuts win over the keys that text fields keep for
// themselves: on X11 a line edit takes Ctrl+E, Ctrl+A and others as its own editing keys,
// so "&Export" (Ctrl+E) would never fire while a field has the focus.

class QWidget;

// Watches every text field, text box and combo box below `window`: a key that is the
// shortcut of one of the window's enabled and visible menu entries goes to that entry.
void LetMenuShortcutsWin(QWidget& window);
