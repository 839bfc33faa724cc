// The option table: faults named as typed, "--" ending the options, the last of a
// repeated value, and the option lines of a usage text laid out at their column.
#include "base/core/CommandLine.h"

#include <QtTest>

namespace {

// An entry holds the option's names, the name of its value, its description and, as a last flag,
// whether the usage text leaves it out. An empty value name makes it a switch, and an entry
// without names is a plain heading.
CommandLine befehlszeile() {
    return CommandLine({
        {{"count"}, "N", "Anzahl"},
        {{"start"}, "now|HH:MM|JJJJ-MM-TTTHH:MM", "Start"},
        {{"quiet"}, {}, "still\nzweite Zeile"},
        {{}, {}, "Fehler:"},
        {{"h", "help"}, {}, "dieser Text"},
        {{"intern"}, {}, "nicht gezeigt", true},
    });
}

}  // namespace

class TstCommandLine : public QObject {
    Q_OBJECT
private slots:
    void fehler_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        // The fault names the option without "=3". The free argument "a" before it does not end
        // the options.
        QTest::newRow("unbekannt") << QStringList{"a", "--bogus=3"} << "Unbekannte Option: --bogus";
        // Letters after a single dash are not taken apart into -b, -o and so on.
        QTest::newRow("Buchstaben zusammen") << QStringList{"-bogus"} << "Unbekannte Option: -bogus";
        QTest::newRow("Wert fehlt") << QStringList{"a", "--count"} << "Zur Option --count fehlt der Wert";
        QTest::newRow("Schalter mit Wert") << QStringList{"--quiet=ja", "a"} << "Zur Option --quiet gehört kein Wert";
        // The first switch is at fault. The second stands behind "--" and is therefore an ordinary
        // argument.
        QTest::newRow("Schalter vor --") << QStringList{"--intern=1", "--", "--quiet=1"} << "Zur Option --intern gehört kein Wert";
    }
    void fehler() {
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        CommandLine cl = befehlszeile();
        QVERIFY(!cl.parse(args));
        QCOMPARE(cl.fehlerText(), text);
    }

    void werte() {
        CommandLine cl = befehlszeile();
        // The first --count takes "-5" as its value, -h is a switch, "x" is free, and --count=7
        // adds a second value. After "--" both "--quiet" and "-" are free arguments.
        QVERIFY(cl.parse({"--count", "-5", "-h", "x", "--count=7", "--", "--quiet", "-"}));
        QCOMPARE(cl.values(QStringLiteral("count")), (QStringList{"-5", "7"}));   // a value may look like an option
        QCOMPARE(cl.value(QStringLiteral("count")), QStringLiteral("7"));
        // Given as -h but found under the long name too, as both belong to one entry.
        QVERIFY(cl.isSet(QStringLiteral("help")));
        QVERIFY(!cl.isSet(QStringLiteral("quiet")));
        QCOMPARE(cl.positional(), (QStringList{"x", "--quiet", "-"}));
        QCOMPARE(cl.fehler(), CommandLine::Fehler::Keiner);
    }

    void usageLines() {
        // "  --count N" has 11 characters and is padded to column 16. The --start line is already
        // longer, so its description moves to the next line. Of -h and --help only the long name
        // is shown, and --intern is missing because it is hidden.
        QCOMPARE(befehlszeile().usageLines(16), QStringLiteral("  --count N     Anzahl\n"
                                                                "  --start now|HH:MM|JJJJ-MM-TTTHH:MM\n"
                                                                "                Start\n"
                                                                "  --quiet       still\n"
                                                                "                zweite Zeile\n"
                                                                "Fehler:\n"
                                                                "  --help        dieser Text\n"));
    }
};

QTEST_GUILESS_MAIN(TstCommandLine)
#include "tst_commandline.moc"
