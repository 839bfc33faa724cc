// The Qt implementations of message boxes, file filters, the shell and the clipboard.
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtShell.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {
// Runs `act` on the message box once it is up.
void whenBoxShows(std::function<void(QMessageBox*)> act) {
    // messageBox() does not return until the box is answered, so the answer must come out of the
    // event loop running inside it. The timer is therefore started before that call and looks
    // every 5 ms whether the active modal widget is a message box.
    auto* timer = new QTimer;
    timer->setInterval(5);
    // timer and act are captured by copy, because whenBoxShows has returned by the time the first
    // timeout comes.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopped before act runs, so that no further timeout can answer a second time. The
            // timer is the sender of the signal being handled, so it is deleted later and not on
            // the spot.
            timer->stop();
            timer->deleteLater();
            act(box);
        }
    });
    timer->start();
}

// Compares the caption as the button stores it, where an ampersand for a shortcut would count as a
// character. Null if no button matches.
QAbstractButton* buttonWithText(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text) return b;
    return nullptr;
}
}  // namespace

class TstQtPlatform : public QObject {
    Q_OBJECT
private slots:
    // The action is the caption of the button to click, or one of the words "escape" and "close".
    // Escape counts as Cancel, while closing the window is told apart from it as Closed.
    void messageBoxAnswers_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<MsgResult>("result");
        QTest::newRow("OK") << "OK" << MsgResult::Ok;
        QTest::newRow("Cancel") << "Abbrechen" << MsgResult::Cancel;
        QTest::newRow("Escape") << "escape" << MsgResult::Cancel;
        QTest::newRow("window closed") << "close" << MsgResult::Closed;
    }
    void messageBoxAnswers() {
        QFETCH(QString, action);
        QFETCH(MsgResult, result);
        QtDialogs dialogs;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        // What the box shows is copied out before the answer ends it. Capturing by reference works
        // because the callback runs while messageBox() below is still waiting, with these locals
        // alive.
        whenBoxShows([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = int(box->buttons().size());
            if (action == QLatin1String("close")) box->close();
            else if (action == QLatin1String("escape")) QTest::keyClick(box, Qt::Key_Escape);
            else buttonWithText(box, action)->click();
        });
        QCOMPARE(dialogs.messageBox(MsgIcon::Question, QString(), QStringLiteral("Weiter?"), MsgButtons::OkCancel), result);
        QCOMPARE(title, QString());
        QCOMPARE(text, QStringLiteral("Weiter?"));
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(buttons, 2);
    }

    void messageBoxWithOkOnly_data() {
        QTest::addColumn<MsgIcon>("icon");
        QTest::addColumn<int>("qtIcon");
        QTest::newRow("critical") << MsgIcon::Critical << int(QMessageBox::Critical);
        QTest::newRow("information") << MsgIcon::Information << int(QMessageBox::Information);
        QTest::newRow("exclamation") << MsgIcon::Exclamation << int(QMessageBox::Warning);
        QTest::newRow("none") << MsgIcon::None << int(QMessageBox::NoIcon);
    }
    void messageBoxWithOkOnly() {
        QFETCH(MsgIcon, icon);
        QFETCH(int, qtIcon);
        QtDialogs dialogs;
        // -1 is no icon value of QMessageBox, so a callback that did not run cannot pass, not even
        // in the row that expects NoIcon.
        int shownIcon = -1, buttons = 0;
        QString title;
        whenBoxShows([&](QMessageBox* box) {
            shownIcon = int(box->icon());
            buttons = int(box->buttons().size());
            title = box->windowTitle();
            // Return presses the default button, so this test needs no caption.
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(dialogs.messageBox(icon, QStringLiteral("Fehler-Meldung"), QString(), MsgButtons::Ok), MsgResult::Ok);
        QCOMPARE(shownIcon, qtIcon);
        QCOMPARE(buttons, 1);
        QCOMPARE(title, QStringLiteral("Fehler-Meldung"));
    }

    // The program's filter is a row of description and pattern pairs split by "|". Qt wants
    // "description (patterns)" with ";;" between the entries.
    void fileFilter_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("qt");
        // The blank at the end of each description is dropped, and "*.*" turns into "*", which
        // also matches names without a dot.
        QTest::newRow("series files") << "Messwerte *.DAT |*.DAT|Alle Dateien *.* |*.*"
                                      << "Messwerte *.DAT (*.DAT);;Alle Dateien *.* (*)";
        // A semicolon between patterns becomes a blank. Without a description, as in the next row,
        // the pattern takes its place.
        QTest::newRow("several patterns") << "Tabellen|*.TAB;*.txt" << "Tabellen (*.TAB *.txt)";
        QTest::newRow("no description") << "|*.DAT" << "*.DAT (*.DAT)";
        QTest::newRow("description without pattern") << "Messwerte" << "";
        QTest::newRow("empty") << "" << "";
    }
    void fileFilter() {
        QFETCH(QString, program);
        QFETCH(QString, qt);
        QCOMPARE(QtDialogs::qtFilter(program), qt);
    }

    void startProgramNeverThroughAShell() {
        QTemporaryDir dir;
        QtShell shell;
        // An empty or blank command names no program, so the result is false, as it is for a
        // program that does not exist.
        QVERIFY(!shell.startProgram(QString()));
        QVERIFY(!shell.startProgram(QStringLiteral("   ")));
        QVERIFY(!shell.startProgram(dir.filePath(QStringLiteral("no-such-program"))));
        // Shell syntax is not interpreted: "true;" is no program, so nothing runs.
        const QString injected = dir.filePath(QStringLiteral("injected"));
        QVERIFY(!shell.startProgram(QStringLiteral("true; touch ") + injected));
        // Quoted words stay one argument.
        const QString spaced = dir.filePath(QStringLiteral("a b"));
        QVERIFY(shell.startProgram(QStringLiteral("touch \"%1\"").arg(spaced)));
        // startProgram does not wait for touch to finish, so the file is polled for.
        QTRY_VERIFY(QFileInfo::exists(spaced));
        // Looked for only after the wait above, which also gives a wrongly started touch some time
        // to leave its file.
        QVERIFY(!QFileInfo::exists(injected));
        // Split at the blank, the argument would have made a file "a" here.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a"))));
    }

    void openMissingDocumentFails() {
        QtShell shell;
        QVERIFY(!shell.openDocument(QString()));
        QVERIFY(!shell.openDocument(QStringLiteral("/no/such/folder/um_tkv.pdf")));
    }

    void clipboardRoundTrip() {
        QtClipboard clip;
        clip.setText(QStringLiteral("Zeile 1\rZeile 2 °C\r"));
        // The lone CRs and the degree sign must come back unchanged, with no line end converted.
        QCOMPARE(clip.text(), QStringLiteral("Zeile 1\rZeile 2 °C\r"));
        QImage img(30, 20, QImage::Format_RGB32);
        img.fill(Qt::blue);
        clip.setImage(img);
        const QImage back = clip.image();
        // Size and one pixel are compared and not the whole image, because the pixel format may
        // change on the way through the clipboard.
        QCOMPARE(back.size(), img.size());
        QCOMPARE(back.pixelColor(5, 5), QColor(Qt::blue));
    }
};

// Widgets and the clipboard need a full QApplication, which this main creates.
QTEST_MAIN(TstQtPlatform)
#include "tst_qtplatform.moc"
