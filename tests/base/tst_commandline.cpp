// The option table: faults named as typed, "--" ending the options, the last of a
// repeated value, and the option lines of a usage text laid out at their column.
#include "base/core/CommandLine.h"

#include <QtTest>

namespace {

CommandLine commandLine() {
    return CommandLine({
        {{"count"}, "N", "Anzahl"},
        {{"unit"}, "U", "Einheit", false, {"C", "F"}},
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
    void error_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        QTest::newRow("unbekannt") << QStringList{"a", "--bogus=3"} << "Unbekannte Option: --bogus";
        QTest::newRow("Buchstaben zusammen") << QStringList{"-bogus"} << "Unbekannte Option: -bogus";
        QTest::newRow("Wert fehlt") << QStringList{"a", "--count"} << "Zur Option --count fehlt der Wert";
        QTest::newRow("Schalter mit Wert") << QStringList{"--quiet=ja", "a"} << "Zur Option --quiet gehört kein Wert";
        QTest::newRow("Schalter vor --") << QStringList{"--intern=1", "--", "--quiet=1"} << "Zur Option --intern gehört kein Wert";
    }
    void error() {
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        CommandLine cl = commandLine();
        QVERIFY(!cl.parse(args));
        QCOMPARE(cl.errorText(), text);
    }

    void values() {
        CommandLine cl = commandLine();
        QVERIFY(cl.parse({"--count", "-5", "-h", "x", "--count=7", "--", "--quiet", "-"}));
        QCOMPARE(cl.values(QStringLiteral("count")), (QStringList{"-5", "7"}));   // a value may look like an option
        QCOMPARE(cl.value(QStringLiteral("count")), QStringLiteral("7"));
        QVERIFY(cl.isSet(QStringLiteral("help")));
        QVERIFY(!cl.isSet(QStringLiteral("quiet")));
        QCOMPARE(cl.positional(), (QStringList{"x", "--quiet", "-"}));
        QCOMPARE(cl.error(), CommandLine::Error::NoError);
    }

    void usageLines() {
        QCOMPARE(commandLine().usageLines(16), QStringLiteral("  --count N     Anzahl\n"
                                                                "  --unit U      Einheit\n"
                                                                "  --start now|HH:MM|JJJJ-MM-TTTHH:MM\n"
                                                                "                Start\n"
                                                                "  --quiet       still\n"
                                                                "                zweite Zeile\n"
                                                                "Fehler:\n"
                                                                "  --help        dieser Text\n"));
    }

    // The other language's texts: value names and help texts taken, a long text broken at
    // blanks to 80 columns, a heading translated; what the file does not name, a comment and
    // a line of another form leave the text as it is; parsing and the table stay untouched.
    void translated() {
        CommandLine cl = commandLine();
        cl.translate("# comment\n"
                     "option\tcount\tNUMBER\tnumber of readings\n"
                     "option\tquiet\t\tno line per reading on the standard output, not even the first one, nor "
                     "the last one\n"
                     "option\tunit\tbroken line\n"
                     "heading\tFehler:\tFaults:\n"
                     "option\thelp\t\tthis text\n"
                     "\n");
        QCOMPARE(cl.usageLines(16), QStringLiteral("  --count NUMBER\n"
                                                   "                number of readings\n"
                                                   "  --unit U      Einheit\n"
                                                   "  --start now|HH:MM|JJJJ-MM-TTTHH:MM\n"
                                                   "                Start\n"
                                                   "  --quiet       no line per reading on the standard output, not even the first\n"
                                                   "                one, nor the last one\n"
                                                   "Faults:\n"
                                                   "  --help        this text\n"));
        for (const QString& line : cl.usageLines(16).split(QLatin1Char('\n'))) QVERIFY2(line.size() <= 80, qPrintable(line));
        QCOMPARE(cl.optionTable(), commandLine().optionTable());
        QVERIFY(cl.parse({"--count", "3", "--quiet"}));
        QCOMPARE(cl.value(QStringLiteral("count")), QStringLiteral("3"));
    }

    // The table the man pages and the completion are made from: the listed lines only,
    // in their order, help texts on one line, the choices kept.
    void optionTable() {
        QCOMPARE(commandLine().optionTable(), QStringLiteral("option\tcount\tN\tAnzahl\t\n"
                                                               "option\tunit\tU\tEinheit\tC|F\n"
                                                               "option\tstart\tnow|HH:MM|JJJJ-MM-TTTHH:MM\tStart\t\n"
                                                               "option\tquiet\t\tstill zweite Zeile\t\n"
                                                               "heading\t\t\tFehler:\t\n"
                                                               "option\th,help\t\tdieser Text\t\n"));
    }
};

QTEST_GUILESS_MAIN(TstCommandLine)
#include "tst_commandline.moc"
