#pragma once
// The about box: the program's title, its version, the logos and the licences. It is centred on the
// screen and closes itself as soon as it is deactivated or loses the focus.

#include <QDialog>

class QLabel;

class FrmInfo : public QDialog {
    Q_OBJECT
public:
    explicit FrmInfo(const QString& programFolder, QWidget* parent = nullptr);

    QLabel* Panel3D2 = nullptr;    // "Messdatenerfassung"
    QLabel* lblVersion = nullptr;
    QLabel* PicOEMlogo = nullptr;
    QLabel* PicKLlogo = nullptr;
    QLabel* Picture1 = nullptr;
    QLabel* lblLicence = nullptr;  // the program's licence and the third-party parts' licences

    static QString licenceText();

    // Shows the box modally; it is unloaded when it closes.
    static void showModal(const QString& programFolder, QWidget* parent);

protected:
    bool event(QEvent* e) override;

private:
    bool wasActive_ = false;
};
