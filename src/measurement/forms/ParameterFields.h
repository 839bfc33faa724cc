#pragma once
// Wires the parameter fields of the main window to their checks: key filters on key
// press, the Enter rules, the key-release rules, the checks when a field loses the focus,
// the button "&Heute", and the operations ReadParameter and SetStartJetzt.

#include "base/core/Parameter.h"
#include "measurement/core/ParameterChecks.h"
#include "measurement/core/ParameterTexts.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <array>
#include <functional>

struct Context;
class FrmMain;
class QLineEdit;
class QKeyEvent;

// The main window's text box of a parameter field.
QLineEdit* parameterEdit(const FrmMain& w, Field f);

// The window's parameter fields as plain texts, without the checks and focus rules of
// ParameterFields (which builds on it): what a read header or a new series puts into them.
class WindowFieldTexts : public ParameterTexts {
public:
    explicit WindowFieldTexts(const FrmMain& w) : w_(w) {}
    QString text(Field f) const override;
    void setText(Field f, const QString& text) override;
    void setFocus(Field f, bool selectAll) override;

private:
    const FrmMain& w_;
};

class ParameterFields : public QObject, public WindowFieldTexts, public Parameter {
    Q_OBJECT
public:
    ParameterFields(Context& ctx, FrmMain& w);

    ParameterChecks& checks() { return checks_; }

    // Parameter; SetStartJetzt is also the button "&Heute".
    void ReadParameter() override { checks_.ReadParameter(); }
    void SetStartJetzt() override;
    bool CheckStartDatum() override { return checks_.CheckStartDatum(); }
    bool CheckStartZeit() override { return checks_.CheckStartZeit(); }

    // ParameterTexts
    // The texts are WindowFieldTexts'; a faulty field is brought into view.
    void setFocus(Field f, bool selectAll) override;

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    bool keyPress(Field f, QKeyEvent* ke);
    void focusLost(Field f);
    void pendingChecks();
    // Runs a check with checking_ set.
    void guarded(const std::function<void()>& fn);

    Context& ctx_;
    FrmMain& w_;
    ParameterChecks checks_;
    std::array<QLineEdit*, FieldCount> edits_{};
    QHash<QObject*, Field> fieldOf_;
    // A check is running (with its message box and the focus moves it makes): a field
    // losing the focus meanwhile is not checked, so boxes and focus moves cannot chain.
    bool checking_ = false;
    QList<Field> pending_;  // fields that lost the focus, checked once the event is through
};
