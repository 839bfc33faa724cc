// Which language the environment asks the interface for.
#include "app/core/UiLanguage.h"

#include <QMap>
#include <QtTest>

class TstUiLanguage : public QObject {
    Q_OBJECT
private slots:
    void choice_data() {
        QTest::addColumn<QString>("language");   // LANGUAGE
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcMessages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("english");
        QTest::newRow("nothing set: C") << "" << "" << "" << "" << false;
        QTest::newRow("LANG=C") << "" << "" << "" << "C" << false;
        QTest::newRow("LANG=POSIX") << "" << "" << "" << "POSIX" << false;
        QTest::newRow("LC_ALL=C.UTF-8 over LANG=en") << "" << "C.UTF-8" << "" << "en_US.UTF-8" << false;
        QTest::newRow("C locale ignores LANGUAGE") << "en" << "" << "" << "C" << false;
        QTest::newRow("LANG=en_US.UTF-8") << "" << "" << "" << "en_US.UTF-8" << true;
        QTest::newRow("LANG=en_GB") << "" << "" << "" << "en_GB" << true;
        QTest::newRow("LANG=en") << "" << "" << "" << "en" << true;
        QTest::newRow("LANG=de_DE.UTF-8") << "" << "" << "" << "de_DE.UTF-8" << false;
        QTest::newRow("LANG=fr_FR: German") << "" << "" << "" << "fr_FR.UTF-8" << false;
        QTest::newRow("LC_MESSAGES=en over LANG=de") << "" << "" << "en_US.UTF-8" << "de_DE.UTF-8" << true;
        QTest::newRow("LC_ALL=de over LC_MESSAGES=en") << "" << "de_DE.UTF-8" << "en_US.UTF-8" << "" << false;
        QTest::newRow("LANGUAGE=en over LANG=de") << "en" << "" << "" << "de_DE.UTF-8" << true;
        QTest::newRow("LANGUAGE=de over LANG=en") << "de" << "" << "" << "en_US.UTF-8" << false;
        QTest::newRow("LANGUAGE: first known entry") << "fr:en_GB:de" << "" << "" << "de_DE.UTF-8" << true;
        QTest::newRow("LANGUAGE: de before en") << "nl:de_AT:en" << "" << "" << "en_US.UTF-8" << false;
        QTest::newRow("LANGUAGE: none known, locale decides") << "fr:it" << "" << "" << "en_US.UTF-8" << true;
        QTest::newRow("LANGUAGE empty entries") << "::en:" << "" << "" << "fr_FR" << true;
    }
    void choice() {
        QFETCH(QString, language);
        QFETCH(QString, lcAll);
        QFETCH(QString, lcMessages);
        QFETCH(QString, lang);
        QFETCH(bool, english);
        const QMap<QString, QString> env{{QStringLiteral("LANGUAGE"), language}, {QStringLiteral("LC_ALL"), lcAll},
                                         {QStringLiteral("LC_MESSAGES"), lcMessages}, {QStringLiteral("LANG"), lang}};
        const UiLanguage got = PreferredUiLanguage([&env](const char* name) { return env.value(QString::fromLatin1(name)); });
        QCOMPARE(got == UiLanguage::English, english);
    }
};

QTEST_APPLESS_MAIN(TstUiLanguage)
#include "tst_uilanguage.moc"
