#include "device/forms/FrmRcvData.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmRcvData::FrmRcvData(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRcvData"));
    setWindowTitle(tr("Daten vom Messgerät laden"));
    setModal(false);

    txtPanel = new QLabel(this);
    txtPanel->setObjectName(QStringLiteral("txtPanel"));
    txtPanel->setWordWrap(true);
    txtPanel->setAlignment(Qt::AlignCenter);
    txtPanel->setFrameShape(QFrame::Panel);
    txtPanel->setFrameShadow(QFrame::Sunken);
    txtPanel->setMinimumSize(360, 90);

    cmdNextWin = new QPushButton(tr("Weiter"), this);
    cmdNextWin->setObjectName(QStringLiteral("cmdNextWin"));
    cmdAbbrechen = new QPushButton(tr("Abbrechen"), this);
    cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    cmdNextWin->setAutoDefault(false);
    cmdAbbrechen->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdNextWin);
    buttons->addWidget(cmdAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtPanel);
    layout->addLayout(buttons);

    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { if (onCancel) onCancel(); });
}

void FrmRcvData::closeDialog() {
    closeAllowed_ = true;
    QDialog::reject();
    deleteLater();
}

void FrmRcvData::reject() {
    if (closeAllowed_ || !onCancel) {
        QDialog::reject();
        return;
    }
    onCancel();
}
