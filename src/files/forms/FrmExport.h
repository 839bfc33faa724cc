#pragma once
// frmExport: the range dialog shared by the table export, copy and print. The calling
// command sets the caption, the action button's caption and TabellenModus, then loads it.

#include <QDialog>

struct Context;
class SeriesFiles;
class TabellenAusgabe;
class TabellenExport;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmExport : public QDialog {
    Q_OBJECT
public:
    // The action button exports (TabellenModus 0), copies (1) or prints (2) the range.
    FrmExport(Context& ctx, SeriesFiles& dateien, TabellenExport& exportieren, TabellenAusgabe& ausgabe,
              QWidget* parent = nullptr);
    ~FrmExport() override;

    // Centres the dialog, opens the values file for reading and sets the range to the
    // whole series. A values file that cannot be opened is reported (19); the dialog still
    // opens with both fields at "1".
    void Laden();
    bool datOffen() const { return datOffen_; }
    // With TabellenModus 2 the action button shows the printed pages in a preview instead.
    void setSeitenansicht(bool an) { seitenansicht_ = an; }
    bool seitenansicht() const { return seitenansicht_; }

    // Correct the first / last sample number of the range.
    void ChkFirst();
    void ChkLast();

    QGroupBox* SSFrame1 = nullptr;
    QLabel* lblFirst = nullptr;
    QLabel* lblLast = nullptr;
    QLineEdit* txtFirst = nullptr;
    QLineEdit* txtLast = nullptr;
    QPushButton* cmdOK = nullptr;       // the action button: export, copy or print
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void aktion();
    void leseBereich();

    Context& ctx_;
    SeriesFiles& dateien_;
    TabellenExport& export_;
    TabellenAusgabe& ausgabe_;
    bool datOffen_ = false;
    bool seitenansicht_ = false;
};
