// Everything besides the main window in the language the environment asks for: the port,
// download and range dialogs, the CSV dialog, the port's and the download's messages, the
// alarm notifications, the printed pages and the copied summary. Under LANG=en_US.UTF-8 no
// umlaut and no German text of the catalogue is left; under de_DE.UTF-8 and C every text is
// what the program wrote before. The files a series writes (HED, TAB, CSV) and the copied
// values are the same bytes in either language.
#include "app/forms/QtTexts.h"
#include "device/core/DownloadEngine.h"
#include "device/core/PortSettings.h"
#include "device/forms/FrmConfigScrn.h"
#include "device/forms/FrmRcvData.h"
#include "files/core/TimeStamps.h"
#include "measurement/core/AlarmNotification.h"
#include "output/forms/OutputWindow.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtSettingsStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <QXmlStreamReader>

using namespace OutputTest;

namespace {

void removeTranslators() {
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

// The language as the program chooses it at start; nullptr: no translator at all, the texts
// exactly as the sources write them.
bool useLanguage(const char* lang) {
    removeTranslators();
    if (!lang) return true;
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANGUAGE");
    qputenv("LANG", lang);
    return LoadProgramTexts(*qApp);
}

// Title, labels, frames and buttons of a dialog, each named by where it stands.
void addWidgetTexts(QMap<QString, QString>& texts, const QString& dialog, const QWidget& d) {
    texts.insert(dialog + QStringLiteral(" title"), d.windowTitle());
    int n = 0;
    for (const QLabel* l : d.findChildren<QLabel*>())
        if (!l->text().isEmpty()) texts.insert(dialog + QStringLiteral(" label %1").arg(n++), l->text());
    for (const QGroupBox* g : d.findChildren<QGroupBox*>()) texts.insert(dialog + QStringLiteral(" frame ") + g->objectName(), g->title());
    for (const QAbstractButton* b : d.findChildren<QAbstractButton*>())
        texts.insert(dialog + QStringLiteral(" button ") + b->objectName(), b->text());
}

void focusIn(QWidget* w) {
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(w, &in);
}

// Every text of the dialogs and messages covered here, in the language in force.
QMap<QString, QString> dialogTexts() {
    QMap<QString, QString> texts;
    ProgramHarness p;
    p.open(twoChannels());

    {
        FrmConfigScrn port(p.ctx, p.p.device);
        addWidgetTexts(texts, QStringLiteral("port"), port);
    }
    {
        FrmRcvData download;
        addWidgetTexts(texts, QStringLiteral("download"), download);
    }
    texts.insert(QStringLiteral("download mode"), PanelMode());
    texts.insert(QStringLiteral("download key"), PanelKey());
    texts.insert(QStringLiteral("download transfer"), PanelTransfer());

    // The range dialog as each of the four table commands opens it, with its fields' hints.
    const QList<QAction*> tables = {p.w.mnuExport, p.w.mnuCopyTabelle, p.w.mnu_PrintTab, p.w.mnuSeitenansichtTabelle};
    for (int i = 0; i < tables.size(); ++i) {
        tables[i]->trigger();
        const QList<FrmExport*> open = p.w.findChildren<FrmExport*>();
        if (open.size() != 1) return {};
        FrmExport* d = open.first();
        const QString name = QStringLiteral("range %1").arg(i);
        addWidgetTexts(texts, name, *d);
        focusIn(d->txtFirst);
        texts.insert(name + QStringLiteral(" first hint"), p.msg.status());
        focusIn(d->txtLast);
        texts.insert(name + QStringLiteral(" last hint"), p.msg.status());
    }

    // The CSV export's file dialog.
    p.dialogs.paths.enqueue(QString());
    p.w.mnuExportCsv->trigger();
    if (p.dialogs.fileDialogs.isEmpty()) return {};
    texts.insert(QStringLiteral("csv title"), p.dialogs.fileDialogs.last().first);
    texts.insert(QStringLiteral("csv filter"), p.dialogs.fileDialogs.last().second);

    // The instrument's adapter goes away: the reading fields say there is no reading.
    p.port.failFatally(QStringLiteral("gone"));
    texts.insert(QStringLiteral("reading 1"), p.w.txtMessWert[0]->text());
    texts.insert(QStringLiteral("reading 2"), p.w.txtMessWert[1]->text());

    // The port's messages: the serial port's own, a refused device, a window that only views.
    QtSerialPort serial(p.settings);
    auto serialError = [&](const QString& name, bool ok) { texts.insert(QStringLiteral("serial ") + name, ok ? QString() : serial.errorText()); };
    serialError(QStringLiteral("number"), serial.setPortNumber(100));
    serialError(QStringLiteral("fields"), serial.setSettings(QStringLiteral("1200,N")));
    serialError(QStringLiteral("baud"), serial.setSettings(QStringLiteral("12x,N,8,1")));
    serialError(QStringLiteral("parity"), serial.setSettings(QStringLiteral("1200,Q,8,1")));
    serialError(QStringLiteral("data bits"), serial.setSettings(QStringLiteral("1200,N,9,1")));
    serialError(QStringLiteral("stop bits"), serial.setSettings(QStringLiteral("1200,N,8,3")));
    serialError(QStringLiteral("flow"), serial.setHandshake(7));
    serialError(QStringLiteral("none chosen"), serial.setPortNumber(0) && serial.open());
    p.port.deniedPorts.insert(3);
    p.port.close();
    p.port.setPortNumber(3);
    p.port.open();
    texts.insert(QStringLiteral("port denied"), PortSettings::FailureText(p.port));
    p.p.device.ViewOnly();
    texts.insert(QStringLiteral("view only"), p.msg.status());

    // The settings file's messages: a folder in its place, a damaged one (its path left out,
    // each run has a folder of its own).
    const QString folder = p.dir.filePath(QStringLiteral("folder.ini"));
    const QString damaged = p.dir.filePath(QStringLiteral("damaged.ini"));
    QDir().mkpath(folder);
    writeFile(damaged, "[Allgemein\nAktiv=1\n");
    QtSettingsStore blocked(folder), broken(damaged);
    auto settingsError = [&](const QString& name, QtSettingsStore& store, const QString& path) {
        texts.insert(QStringLiteral("settings ") + name, QString(store.errorText()).replace(path, QStringLiteral("<file>")));
    };
    blocked.read(QStringLiteral("Allgemein"), QStringLiteral("Aktiv"), QString());
    settingsError(QStringLiteral("read"), blocked, folder);
    blocked.write(QStringLiteral("Allgemein"), QStringLiteral("Aktiv"), QStringLiteral("0"));
    settingsError(QStringLiteral("write"), blocked, folder);
    broken.read(QStringLiteral("Allgemein"), QStringLiteral("Aktiv"), QString());
    settingsError(QStringLiteral("damaged"), broken, damaged);

    // A question's two buttons, as the program's message box shows them.
    QtDialogs boxes;
    QTimer::singleShot(0, [&texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        const QList<QAbstractButton*> buttons = box->buttons();
        for (int i = 0; i < buttons.size(); ++i) texts.insert(QStringLiteral("question button %1").arg(i), buttons[i]->text());
        box->reject();
    });
    boxes.messageBox(MsgIcon::Question, AppTitle, QStringLiteral("?"), MsgButtons::OkCancel);

    // A TIM file that does not fit, as the CSV export's hint names it.
    texts.insert(QStringLiteral("tim reason"), TimeStamps::read("kein Zeitpunkt\r\n").reason);

    // The desktop notification of each condition.
    ConditionHit hit;
    hit.kanal[0] = hit.kanal[1] = true;
    hit.over[0] = true;
    hit.threshold[0] = 30.5;
    hit.threshold[1] = -2;
    hit.time = QDateTime(QDate(2002, 3, 15), QTime(8, 5, 30));
    texts.insert(QStringLiteral("alarm text"), AlarmNotification::text(hit));
    for (ConditionKind kind : {ConditionKind::Start, ConditionKind::Stop, ConditionKind::Watch})
        texts.insert(QStringLiteral("alarm title %1").arg(int(kind)), AlarmNotification::title(kind));

    texts.insert(QStringLiteral("boxes"), p.dialogs.texts().join(QLatin1Char('|')));
    return texts;
}

// The catalogue's German texts that the English translation writes otherwise.
QStringList translatedSources() {
    QFile f(QStringLiteral(TKV_SOURCE_DIR "/resources/translations/tkv_en.ts"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList result;
    QXmlStreamReader xml(&f);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("source")) source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && xml.readElementText() != source) result << source;
    }
    return result;
}

// A German word of the catalogue (three letters or more) standing in the text, or empty.
QString germanLeft(const QString& text, const QStringList& sources) {
    static const QRegularExpression umlaut(QStringLiteral("[äöüÄÖÜß]"));
    if (text.contains(umlaut)) return QStringLiteral("umlaut");
    for (const QString& s : sources) {
        const QString word = s.trimmed();
        if (word.size() < 3) continue;
        const QRegularExpression whole(QStringLiteral("(?<!\\w)") + QRegularExpression::escape(word) + QStringLiteral("(?!\\w)"));
        if (text.contains(whole)) return s;
    }
    return QString();
}

// What a series' printed and copied pages say: the curve page and the table page as the
// printer's PDF reads back, the summary on the clipboard.
struct Pages {
    QString curve, table, summary;
};
Pages printedPages() {
    Pages pages;
    ProgramHarness p;
    p.open(twoChannels());
    p.w.mnu_Print->trigger();
    pages.curve = pdfText(p.pdf);
    QFile::remove(p.pdf);
    p.table(p.w.mnu_PrintTab, QStringLiteral("1"), QStringLiteral("5"));
    pages.table = pdfText(p.pdf);
    p.w.mnuCopyParameter->trigger();
    pages.summary = QGuiApplication::clipboard()->text();
    return pages;
}

// The bytes a series writes and copies: its header saved again, the TAB export, the CSV
// export, the copied table.
struct Files {
    QByteArray hed, tab, csv, values;
};
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
Files writtenFiles() {
    Files files;
    ProgramHarness p;
    Series s = twoChannels();
    s.descr = QStringLiteral("Ofen 3 Überprüfung\nzweite Zeile");
    p.open(s);
    p.w.mnuStore->trigger();
    files.hed = bytesOf(p.dir.filePath(QStringLiteral("ofen.HED")));
    p.table(p.w.mnuExport, QStringLiteral("1"), QStringLiteral("5"));
    files.tab = bytesOf(p.dir.filePath(QStringLiteral("ofen.TAB")));
    const QString csv = p.dir.filePath(QStringLiteral("ofen.csv"));
    p.dialogs.paths.enqueue(csv);
    p.w.mnuExportCsv->trigger();
    files.csv = bytesOf(csv);
    p.table(p.w.mnuCopyTabelle, QStringLiteral("2"), QStringLiteral("4"));
    files.values = QGuiApplication::clipboard()->text().toUtf8();
    return files;
}

}  // namespace

class TstLanguageDialogs : public QObject {
    Q_OBJECT
    QMap<QString, QString> german_;   // the texts as written, no translator installed

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("pdftotext is not installed");
        useLanguage(nullptr);
        german_ = dialogTexts();
        QVERIFY(german_.size() > 60);
        QCOMPARE(german_.value(QStringLiteral("question button 1")), QStringLiteral("Abbrechen"));
        // The texts as they stand in the program.
        const QStringList values = german_.values();
        for (const char* t : {"Schnittstellen-Konfiguration", "&Parität", "ungerade", "&Abbrechen", "Daten vom Messgerät laden",
                              "Weiter", "Messwerte exportieren", "Seitenansicht Tabelle", "Bereich für Tabelle",
                              "Nummer des ersten Messwertes, der in die Tabelle geschrieben wird", "Export als CSV",
                              "Drücken Sie bitte die Minus-Taste am Messgerät", "Ungültige Parität \"Q\" (N, E, O, M oder S).",
                              "Keine Schnittstelle gewählt.", "Messgerät wird von einem anderen TKV-Fenster benutzt",
                              "Zeile 1 ist keine gültige Zeitangabe", "TKV – Überwachung", "(kein)", "Abbrechen",
                              "Die Einstellungsdatei <file> kann nicht gelesen werden.",
                              "Die Einstellungsdatei <file> kann nicht geschrieben werden.",
                              "Die Einstellungsdatei <file> ist fehlerhaft.",
                              "Kanal 1 über 30,5 °C und Kanal 2 unter -2,0 °C um 08:05:30"})
            QVERIFY2(values.contains(QString::fromUtf8(t)), t);
        QVERIFY2(german_.value(QStringLiteral("port denied")).endsWith(QString::fromUtf8("\nDer Benutzer muss zur Gruppe 'dialout' gehören.")),
                 qPrintable(german_.value(QStringLiteral("port denied"))));
    }
    void cleanup() { removeTranslators(); }

    void english() {
        QVERIFY(useLanguage("en_US.UTF-8"));
        const QMap<QString, QString> texts = dialogTexts();
        QCOMPARE(texts.keys(), german_.keys());
        const QStringList sources = translatedSources();
        QVERIFY(sources.size() > 250);
        int changed = 0;
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            // The number of a refused device and the serial port's own error stay as the system writes them.
            const QString shown = it.key() == QLatin1String("port denied") ? it.value().section(QLatin1Char('\n'), 1) : it.value();
            const QString left = germanLeft(shown, sources);
            QVERIFY2(left.isEmpty(), qPrintable(it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" (") + left + QLatin1Char(')')));
            // A text the same in both languages holds no word: a number, a port, a signal's name.
            static const QRegularExpression noWord(QStringLiteral("^(\\d*|Com\\d \\(/dev/\\w+\\)|Xon/Xoff|Xon/RTS|&?RTS|On|Off|&?OK)$"));
            if (it.value() != german_.value(it.key())) ++changed;
            else QVERIFY2(noWord.match(it.value()).hasMatch(), qPrintable(it.key() + QStringLiteral(" is the same in English: ") + it.value()));
        }
        QVERIFY2(changed > 50, qPrintable(QString::number(changed)));
        const QStringList values = texts.values();
        for (const char* t : {"Port configuration", "&Parity", "odd", "&Cancel", "Load data from the instrument", "Next",
                              "Export values", "Table print preview", "Range for the table",
                              "Number of the first value written to the table", "Export as CSV",
                              "CSV files *.csv |*.csv|All files *.* |*.*", "Please press the minus key on the instrument",
                              "Invalid parity \"Q\" (N, E, O, M or S).", "No port chosen.",
                              "The instrument is in use by another TKV window", "Line 1 is not a valid time", "TKV – monitoring", "(none)", "Cancel",
                              "The settings file <file> cannot be read.", "The settings file <file> cannot be written.",
                              "The settings file <file> is damaged.",
                              "Channel 1 above 30.5 °C and Channel 2 below -2.0 °C at 08:05:30"})
            QVERIFY2(values.contains(QString::fromUtf8(t)), t);
        QVERIFY(texts.value(QStringLiteral("port denied")).endsWith(QStringLiteral("\nThe user must belong to the group 'dialout'.")));
    }

    void germanAsWritten_data() {
        QTest::addColumn<QByteArray>("lang");
        QTest::newRow("de_DE.UTF-8") << QByteArray("de_DE.UTF-8");
        QTest::newRow("C") << QByteArray("C");
    }
    void germanAsWritten() {
        QFETCH(QByteArray, lang);
        QVERIFY(useLanguage(lang.constData()));
        const QMap<QString, QString> texts = dialogTexts();
        QCOMPARE(texts.keys(), german_.keys());
        for (auto it = german_.begin(); it != german_.end(); ++it) QCOMPARE(texts.value(it.key()), it.value());
    }

    // The words on a printout and on the copied summary follow the language; the values on
    // them do not.
    void printedPages() {
        const Pages german = ::printedPages();
        QVERIFY(useLanguage("en_US.UTF-8"));
        const Pages english = ::printedPages();
        const QStringList sources = translatedSources();
        for (const QString& page : {english.curve, english.table, english.summary}) {
            const QString left = germanLeft(page, sources);
            QVERIFY2(left.isEmpty(), qPrintable(left + QStringLiteral(" in ") + page));
        }
        QCOMPARE(firstMissing(german.curve, {"obere Temperaturgrenze +100 °C", "Intervallzeit +10 sek", "Kanal 1",
                                             "Die Messung wurde gestartet nach dem Überschreiten der Triggerschwelle",
                                             "größte Temperatur +24.5 °C", "Die Messung wurde gestartet ohne Triggerschwelle"}),
                 QString());
        QCOMPARE(firstMissing(english.curve, {"upper temperature limit +100 °C", "Interval +10 s", "Channel 1",
                                              "The measurement started after rising above the trigger threshold",
                                              "highest temperature +24.5 °C", "The measurement started without a trigger threshold"}),
                 QString());
        QCOMPARE(firstMissing(german.table, {"Aufnahmedatum: +15.03.2002", "Messung +Zeit +Kanal 1 +Kanal 2", "1 +08:05:00 +20.5 °C +19.0 °C"}),
                 QString());
        QCOMPARE(firstMissing(english.table, {"Recorded on: +15.03.2002", "No\\. +Time +Channel 1 +Channel 2", "1 +08:05:00 +20.5 °C +19.0 °C"}),
                 QString());
        QVERIFY2(german.summary.contains(QStringLiteral("\rIntervallzeit  = 10 sek\rAnzahl Messwerte = 5\r")), qPrintable(german.summary));
        QVERIFY2(english.summary.contains(QStringLiteral("\rInterval  = 10 s\rNumber of values = 5\r")), qPrintable(english.summary));
        // The description is the user's own and stays as typed.
        QVERIFY(english.summary.endsWith(QStringLiteral("Ofen 3 Probe A\r\nzweite Zeile")));
    }

    // A series' files and the copied values are the same bytes in either language.
    void filesKeepTheirBytes() {
        const Files german = writtenFiles();
        QVERIFY(german.tab.contains("Messung   Zeit          Kanal 1     Kanal 2"));
        QVERIFY(german.csv.startsWith("Zeit,Nr,Kanal 1 (°C),Kanal 2 (°C)\r\n2002-03-15T08:05:00"));
        QVERIFY(german.hed.contains("Ofen 3 \xdc" "berpr\xfc" "fung"));   // Windows-1252
        QCOMPARE(german.values, QByteArray("2\t08:05:10\t21.5\t19.0\r3\t08:05:20\t22.5\t18.0\r4\t08:05:30\t23.5\t17.0\r"));
        QVERIFY(useLanguage("en_US.UTF-8"));
        const Files english = writtenFiles();
        QCOMPARE(english.hed, german.hed);
        QCOMPARE(english.tab, german.tab);
        QCOMPARE(english.csv, german.csv);
        QCOMPARE(english.values, german.values);
    }
};

QTEST_MAIN(TstLanguageDialogs)
#include "tst_language_dialogs.moc"
