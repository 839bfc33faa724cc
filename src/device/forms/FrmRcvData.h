#pragma once
// frmRcvData, "Daten vom Messgerät laden": the instruction panel and the buttons "Weiter"
// and "Abbrechen" of the memory download. Closing the window or Esc acts as "Abbrechen".

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

class FrmRcvData : public QDialog {
    Q_OBJECT
public:
    explicit FrmRcvData(QWidget* parent = nullptr);

    QLabel* txtPanel = nullptr;
    QPushButton* cmdNextWin = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

    // What "Abbrechen", Esc and the close box do.
    std::function<void()> onCancel;
    // Closes and unloads the dialog (the program's own close, not a request).
    void closeDialog();

protected:
    void reject() override;

private:
    bool closeAllowed_ = false;
};
