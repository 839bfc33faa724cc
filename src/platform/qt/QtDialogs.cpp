#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

namespace {
// A message box that tells a choice from closing it with the window's close button.
class Box : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool closedByWindow = false;

protected:
    void closeEvent(QCloseEvent* e) override {
        closedByWindow = true;
        QMessageBox::closeEvent(e);
    }
};

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

QWidget* QtDialogs::parent() const {
    if (parent_) return parent_();
    return QApplication::activeWindow();
}

MsgResult QtDialogs::messageBox(MsgIcon icon, const QString& title, const QString& text, MsgButtons buttons) {
    Box box(parent());
    box.setIcon(qtIcon(icon));
    box.setWindowTitle(title);
    box.setText(text);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    if (buttons == MsgButtons::OkCancel) {
        cancel = box.addButton(QCoreApplication::translate("QtDialogs", "Abbrechen"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    } else {
        box.setEscapeButton(ok);
    }
    box.setDefaultButton(ok);
    box.exec();
    if (box.closedByWindow) return MsgResult::Closed;
    if (box.clickedButton() == ok) return MsgResult::Ok;
    if (cancel && box.clickedButton() == cancel) return MsgResult::Cancel;
    return MsgResult::Closed;
}

QString QtDialogs::qtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            if (pattern.isEmpty()) continue;
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        if (patterns.isEmpty()) continue;
        entries << QStringLiteral("%1 (%2)").arg(description.isEmpty() ? patterns.join(QLatin1Char(' ')) : description,
                                                 patterns.join(QLatin1Char(' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

QString QtDialogs::openFile(const QString& title, const QString& filter, const QString& startFolder) {
    return QFileDialog::getOpenFileName(parent(), title, startFolder, qtFilter(filter));
}

QString QtDialogs::saveFile(const QString& title, const QString& filter, const QString& startFolder) {
    // The file commands ask their own question before they replace a file.
    return QFileDialog::getSaveFileName(parent(), title, startFolder, qtFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtDialogs::saveFileProposed(const QString& title, const QString& filter, const QString& proposal) {
    return QFileDialog::getSaveFileName(parent(), title, proposal, qtFilter(filter));
}

bool QtDialogs::choosePrinter(QPrinter* printer) {
    if (!printer) return false;
    QPrintDialog dialog(printer, parent());
    return dialog.exec() == QDialog::Accepted;
}

void QtDialogs::printPreview(QPrinter* printer, const std::function<void(QPrinter*)>& pages) {
    if (!printer) return;
    QPrintPreviewDialog dialog(printer, parent());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&pages](QPrinter* p) { pages(p); });
    dialog.exec();
}
