// Qt's own texts (file dialog, buttons) are German whatever the desktop's language is.
#include "app/forms/QtTexts.h"

#include <QCoreApplication>
#include <QtTest>

class TstQtTexts : public QObject {
    Q_OBJECT
private slots:
    void germanWhateverLangSays() {
        // The tests run with LC_ALL=C.UTF-8: an English desktop.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
        QVERIFY(LoadGermanQtTexts(*QCoreApplication::instance()));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }
};

QTEST_MAIN(TstQtTexts)
#include "tst_qttexts.moc"
