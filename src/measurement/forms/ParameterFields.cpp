#include "measurement/forms/ParameterFields.h"

#include "base/core/Context.h"
#include "base/core/DateValue.h"
#include "base/forms/FrmMain.h"
#include "measurement/core/KeyFilter.h"
#include "platform/Clock.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {
// Keys that never reach a field's key filter: they do not type a character.
bool bypassesFilter(const QKeyEvent* ke) {
    switch (ke->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    // Copying and selecting leave the text as it is.
    return ke->text().isEmpty() || ke->matches(QKeySequence::Copy) || ke->matches(QKeySequence::SelectAll);
}

bool isEnter(const QKeyEvent* ke) { return ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter; }
}  // namespace

QLineEdit* parameterEdit(const FrmMain& w, Field f) {
    switch (f) {
    case Field::ObereGrenze: return w.txtObereGrenze;
    case Field::UntereGrenze: return w.txtUntereGrenze;
    case Field::IntervallZeit: return w.txtIntervallZeit;
    case Field::AnzMesswerte: return w.txtAnzMesswerte;
    case Field::TimeOut: return w.txtTimeOut;
    case Field::Day: return w.txtTag;
    case Field::Month: return w.txtMonat;
    case Field::Year: return w.txtJahr;
    case Field::Std: return w.txtStd;
    case Field::Min: return w.txtMin;
    default: return w.txtTriggerschwelle[size_t(ThresholdIndex(f))];
    }
}

QString WindowFieldTexts::text(Field f) const { return parameterEdit(w_, f)->text(); }

void WindowFieldTexts::setText(Field f, const QString& text) { parameterEdit(w_, f)->setText(text); }

void WindowFieldTexts::setFocus(Field f, bool selectAll) {
    QLineEdit* edit = parameterEdit(w_, f);
    edit->setFocus(Qt::OtherFocusReason);
    if (selectAll) edit->selectAll();
}

ParameterFields::ParameterFields(Context& ctx, FrmMain& w)
    : WindowFieldTexts(w), ctx_(ctx), w_(w), checks_(ctx.v, ctx.msg, *this) {
    checks_.now = [&ctx] { return DateValue::FromDateTime(ctx.clock.now()); };   // "Heute" and the start fields
    for (int f = 0; f < FieldCount; ++f) {
        edits_[f] = parameterEdit(w, Field(f));
        fieldOf_.insert(edits_[f], Field(f));
        edits_[f]->installEventFilter(this);
    }
    for (QLineEdit* display : w.txtMessWert) display->installEventFilter(this);

    connect(w.cmdHeute, &QPushButton::clicked, this, [this] { SetStartJetzt(); });
}

void ParameterFields::guarded(const std::function<void()>& fn) {
    const bool outer = checking_;
    checking_ = true;
    fn();
    checking_ = outer;
    if (!checking_ && !pending_.isEmpty()) QTimer::singleShot(0, this, [this] { pendingChecks(); });
}

void ParameterFields::SetStartJetzt() {
    guarded([this] { checks_.SetStartJetzt(); });
}

void ParameterFields::setFocus(Field f, bool selectAll) {
    QLineEdit* edit = edits_[int(f)];
    // A faulty field on a page that is not shown is brought into view first.
    for (int i = 0; i < int(w_.tabPage.size()); ++i) {
        if (w_.tabPage[i] && w_.tabPage[i]->isAncestorOf(edit)) {
            w_.SSTab1->setCurrentIndex(i);
            break;
        }
    }
    edit->setFocus(Qt::OtherFocusReason);
    if (selectAll) edit->selectAll();
}

bool ParameterFields::eventFilter(QObject* obj, QEvent* event) {
    if (obj == w_.txtMessWert[0] || obj == w_.txtMessWert[1]) {
        // The readings are display only: every typed key is discarded.
        if (event->type() != QEvent::KeyPress) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool navigation = ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab || ke->matches(QKeySequence::Copy);
        return !navigation && !ke->text().isEmpty();
    }
    const auto it = fieldOf_.constFind(obj);
    if (it == fieldOf_.constEnd()) return false;
    const Field f = it.value();
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(f, static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        if (!checking_) checks_.KeyReleased(f);
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window (a message box, a menu, another program) taking the focus is
        // no loss of the focus within the window.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        focusLost(f);
        return false;
    }
    default:
        return false;
    }
}

bool ParameterFields::keyPress(Field f, QKeyEvent* ke) {
    if (isEnter(ke)) {
        if (ParameterChecks::FilterKey(f, KeyEnter) == 0) return true;
        if (checking_) return true;
        bool consumed = false;
        guarded([&] { consumed = checks_.Enter(f); });
        return consumed;
    }
    if (bypassesFilter(ke)) return false;
    const QString typed = ke->text();
    QString accepted;
    for (QChar c : typed) {
        const int key = ParameterChecks::FilterKey(f, c.unicode());
        if (key != 0) accepted.append(QChar(key));
    }
    if (accepted == typed) return false;   // the field inserts the key as usual
    // Keys discarded or replaced: insert what the filter let through.
    if (!accepted.isEmpty()) edits_[int(f)]->insert(accepted);
    return true;
}

void ParameterFields::focusLost(Field f) {
    if (checking_) return;
    // The check runs once the focus change is complete, so that its message box and a
    // focus move back into a faulty field do not interleave with the change itself.
    if (!pending_.contains(f)) pending_.append(f);
    QTimer::singleShot(0, this, [this] { pendingChecks(); });
}

void ParameterFields::pendingChecks() {
    if (checking_) return;   // the running check picks them up when it is through
    while (!pending_.isEmpty()) {
        const Field f = pending_.takeFirst();
        guarded([&] { checks_.FocusLost(f); });
    }
}
