#pragma once
// frmExport: the range dialog shared by the table export, copy and print. The calling
// command sets the caption, the action button's caption and TabellenModus, then loads it.

#include <QDialog>

struct Context;
class SeriesFiles;
class TableOutput;
class TableExport;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmExport : public QDialog {
    Q_OBJECT
public:
    // The action button exports (TabellenModus 0), copies (1) or prints (2) the range.
    FrmExport(Context& ctx, SeriesFiles& files, TableExport& exportTable, TableOutput& output,
              QWidget* parent = nullptr);
    ~FrmExport() override;

    // Centres the dialog, opens the values file for reading and sets the range to the
    // whole series. A values file that cannot be opened is reported (19); the dialog still
    // opens with both fields at "1".
    void Load();
    bool datOpen() const { return datOpen_; }
    // With TabellenModus 2 the action button shows the printed pages in a preview instead.
    void setPreview(bool enabled) { preview_ = enabled; }
    bool preview() const { return preview_; }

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
    void action();
    void readRange();

    Context& ctx_;
    SeriesFiles& files_;
    TableExport& export_;
    TableOutput& output_;
    bool datOpen_ = false;
    bool preview_ = false;
};
