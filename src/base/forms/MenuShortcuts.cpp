#include "base/forms/MenuShortcuts.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

class MenuShortcutFilter : public QObject {
public:
    explicit MenuShortcutFilter(QWidget& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride) return false;
        const QKeySequence key(static_cast<QKeyEvent*>(e)->keyCombination());
        for (const QAction* a : window_.findChildren<QAction*>()) {
            if (!a->isEnabled() || !a->isVisible() || a->isSeparator()) continue;
            if (a->shortcuts().contains(key)) {
                // Not taken by the field: the shortcut goes to the menu entry.
                e->ignore();
                return true;
            }
        }
        return false;
    }

private:
    QWidget& window_;
};

}  // namespace

void LetMenuShortcutsWin(QWidget& window) {
    auto* filter = new MenuShortcutFilter(window);
    for (QWidget* c : window.findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(c) || qobject_cast<QPlainTextEdit*>(c) || qobject_cast<QTextEdit*>(c)
            || qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractSpinBox*>(c))
            c->installEventFilter(filter);
    }
}
