#include "files/forms/FrmExport.h"

#include "base/core/Context.h"
#include "base/core/NumText.h"
#include "base/forms/FrmMain.h"
#include "files/core/Export.h"
#include "base/core/SeriesFiles.h"
#include "base/core/TableOutput.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

FrmExport::FrmExport(Context& ctx, SeriesFiles& files, TableExport& exportTable, TableOutput& output,
                     QWidget* parent)
    : QDialog(parent), ctx_(ctx), files_(files), export_(exportTable), output_(output) {
    setObjectName(QStringLiteral("frmExport"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    SSFrame1 = new QGroupBox(tr("Bereich für Tabelle"), this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    FrmMain::place(SSFrame1, 120, 120, 4200, 1500);
    lblFirst = new QLabel(tr("erster Messwert"), SSFrame1);
    FrmMain::place(lblFirst, 240, 420, 2100, 320);
    lblLast = new QLabel(tr("letzter Messwert"), SSFrame1);
    FrmMain::place(lblLast, 240, 960, 2100, 320);
    txtFirst = new QLineEdit(QStringLiteral("1"), SSFrame1);
    txtFirst->setObjectName(QStringLiteral("txtFirst"));
    FrmMain::place(txtFirst, 2460, 380, 1500, 380);
    txtLast = new QLineEdit(QStringLiteral("1"), SSFrame1);
    txtLast->setObjectName(QStringLiteral("txtLast"));
    FrmMain::place(txtLast, 2460, 920, 1500, 380);
    lblFirst->setBuddy(txtFirst);
    lblLast->setBuddy(txtLast);

    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);
    FrmMain::place(cmdOK, 120, 1800, 2000, 440);
    cmdCancel = new QPushButton(tr("Abbrechen"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    FrmMain::place(cmdCancel, 2320, 1800, 2000, 440);
    setFixedSize(FrmMain::px(4440), FrmMain::px(2400));

    txtFirst->installEventFilter(this);
    txtLast->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &FrmExport::action);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
}

FrmExport::~FrmExport() {
    txtFirst->removeEventFilter(this);
    txtLast->removeEventFilter(this);
}

void FrmExport::Load() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
    }
    datOpen_ = files_.OpenDatFile(DatLesen) == 0;
    if (!datOpen_) {
        ctx_.msg.ShowError(19);
        return;
    }
    txtFirst->setText(QStringLiteral("1"));
    txtLast->setText(QString::number(ctx_.v.AnzMesswerte));
    ctx_.v.ErsterWert = 1;
    ctx_.v.LetzterWert = ctx_.v.AnzMesswerte;
}

void FrmExport::readRange() {
    ctx_.v.ErsterWert = NumText::RoundEven(NumText::Val(txtFirst->text()));
    ctx_.v.LetzterWert = NumText::RoundEven(NumText::Val(txtLast->text()));
}

void FrmExport::ChkFirst() {
    V& v = ctx_.v;
    readRange();
    if (v.ErsterWert < 1) {
        v.ErsterWert = 1;
        txtFirst->setText(QStringLiteral("1"));
    }
    if (v.ErsterWert > v.LetzterWert) {
        v.ErsterWert = v.LetzterWert;
        txtFirst->setText(txtLast->text());
    }
}

void FrmExport::ChkLast() {
    V& v = ctx_.v;
    readRange();
    if (v.LetzterWert > v.AnzMesswerte) {
        v.LetzterWert = v.AnzMesswerte;
        txtLast->setText(QString::number(v.AnzMesswerte));
    }
    if (v.ErsterWert > v.LetzterWert) {
        v.LetzterWert = v.ErsterWert;
        txtLast->setText(txtFirst->text());
    }
}

void FrmExport::action() {
    // The range as the fields show it, corrected as on leaving them.
    ChkFirst();
    ChkLast();
    switch (ctx_.v.TabellenModus) {
    case 0: export_.ExportTabelle(); break;
    case 1: output_.CopyTabelle(); break;
    default:
        if (preview_) output_.PreviewTable();
        else output_.PrintTabelle();
        break;
    }
    close();
}

bool FrmExport::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field != txtFirst && field != txtLast) return QDialog::eventFilter(watched, event);
    auto check = [&] {
        if (field == txtFirst) ChkFirst();
        else ChkLast();
    };
    switch (event->type()) {
    case QEvent::FocusIn:
        ctx_.msg.SetStatus(field == txtFirst ? tr("Nummer des ersten Messwertes, der in die Tabelle geschrieben wird")
                                              : tr("Nummer des letzten Messwertes, der in die Tabelle geschrieben wird"));
        break;
    case QEvent::FocusOut:
        check();
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            check();
            return true;   // Enter corrects the field and goes no further
        }
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint()) return false;   // navigation, Backspace, Delete
        const QChar c = text.at(0);
        if (c == QLatin1Char(',')) {
            field->insert(QStringLiteral("."));
            return true;
        }
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('.')) return false;
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
