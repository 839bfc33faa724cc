// The main window in the language the environment asks for, with the translators installed
// as the program installs them: English under LANG=en_US.UTF-8, the German texts exactly as
// they are written under LANG=de_DE.UTF-8 and in the C locale; Qt's own texts follow.
//
// Covered: the main window's menu titles and entries, its tab captions, and the texts of
// every label, group box, check box and push button on it (the top area, all seven pages,
// the status panel), the items of the condition lists, the accessible names and descriptions
// of its controls, the focus hints, tab hints and tool tips; the message catalogue of the
// window's commands with the boxes' titles; a status text of the run (the alarm program
// that cannot start); the file commands' dialog titles, file filter and questions; the info
// box ("Info / Info"): its title, labels and accessible names.
#include "app/core/Hints.h"
#include "app/forms/FrmInfo.h"
#include "app/forms/QtTexts.h"
#include "app/forms/ShellController.h"
#include "app/forms/Startup.h"
#include "base/core/Messages.h"
#include "base/core/V.h"
#include "base/forms/FrmMain.h"
#include "doubles/FakeShell.h"
#include "files/core/FileCommands.h"
#include "doubles/ScriptedDialogs.h"
#include "measurement/core/Alarm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {
// Every text the window shows, each named by where it stands.
QMap<QString, QString> windowTexts() {
    FrmMain w;
    FillTriggerCombos(w);
    ApplyAccessibility(w);
    QMap<QString, QString> texts;
    auto where = [](const QObject* o, const char* kind, int n = 0) {
        return QStringLiteral("%1 %2 #%3").arg(QLatin1String(kind), o->objectName()).arg(n);
    };
    for (const QMenu* m : w.menuBar()->findChildren<QMenu*>()) {
        texts.insert(where(m, "menu"), m->title());
        int n = 0;
        for (const QAction* a : m->actions())
            if (!a->isSeparator()) texts.insert(where(m, "entry", n++), a->text());
    }
    for (int i = 0; i < w.SSTab1->count(); ++i) texts.insert(where(w.SSTab1, "tab", i), w.SSTab1->tabText(i));
    int n = 0;
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (!l->text().isEmpty()) texts.insert(where(l->parent(), "label", n++), l->text());
    for (const QGroupBox* g : w.findChildren<QGroupBox*>()) texts.insert(where(g, "frame"), g->title());
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (!b->text().isEmpty()) texts.insert(where(b->parent(), "button", n++) + b->objectName(), b->text());
    static const QRegularExpression digits(QStringLiteral("\\d+$"));
    for (const QWidget* c : w.findChildren<QWidget*>()) {
        // The tab bar's scroll buttons are Qt's own (their names follow Qt's translation).
        if (c->objectName().isEmpty() || qobject_cast<const QTabBar*>(c->parentWidget())) continue;
        if (const auto* box = qobject_cast<const QComboBox*>(c))
            for (int i = 0; i < box->count(); ++i) texts.insert(where(c, "item", i), box->itemText(i));
        if (!c->accessibleName().isEmpty()) texts.insert(where(c, "accessible name"), c->accessibleName());
        if (!c->accessibleDescription().isEmpty()) texts.insert(where(c, "accessible description"), c->accessibleDescription());
        const QString base = QString(c->objectName()).remove(digits);
        if (const QString hint = FocusHint(base); !hint.isEmpty()) texts.insert(where(c, "focus hint"), hint);
        if (const QString tip = ToolTipText(base); !tip.isEmpty()) texts.insert(where(c, "tool tip"), tip);
    }
    for (int i = 0; i < 7; ++i) texts.insert(QStringLiteral("tab hint %1").arg(i), TabHint(i));
    FrmInfo info(QStringLiteral(TKV_BIN_DIR));
    texts.insert(QStringLiteral("info title"), info.windowTitle());
    for (const QLabel* l : info.findChildren<QLabel*>()) {
        if (!l->text().isEmpty()) texts.insert(where(l, "info label"), l->text());
        if (!l->accessibleName().isEmpty()) texts.insert(where(l, "info accessible name"), l->accessibleName());
    }
    return texts;
}

// The message catalogue's texts, the boxes' titles and a status text of the run.
QMap<QString, QString> messageTexts() {
    QMap<QString, QString> texts;
    for (int n = 1; n <= 70; ++n)
        if (const QString t = MeldungText(n, QStringLiteral("serie")); !t.isEmpty()) texts.insert(QStringLiteral("message %1").arg(n, 2), t);
    ScriptedDialogs dialogs;
    auto v = std::make_unique<V>();
    v->BasisName = QStringLiteral("serie");
    Messages msg(dialogs, *v);
    msg.ShowError(3);
    msg.ShowInfo(11);
    for (int i = 0; i < dialogs.boxes.size(); ++i) {
        texts.insert(QStringLiteral("box %1 title").arg(i), dialogs.boxes[i].title);
        texts.insert(QStringLiteral("box %1 text").arg(i), dialogs.boxes[i].text);
    }
    FakeShell shell;
    StartProgram(QString(), shell, msg);
    texts.insert(QStringLiteral("status"), msg.status());
    texts.insert(QStringLiteral("file filter"), FileTexts::Filter());
    texts.insert(QStringLiteral("file new"), FileTexts::TitleNew());
    texts.insert(QStringLiteral("file open"), FileTexts::TitleOpen());
    texts.insert(QStringLiteral("file save as"), FileTexts::TitleSaveAs());
    texts.insert(QStringLiteral("file empty"), FileTexts::FileEmpty());
    texts.insert(QStringLiteral("file ask delete"), FileTexts::AskDelete());
    texts.insert(QStringLiteral("file ask overwrite"), FileTexts::AskOverwrite());
    return texts;
}

void removeTranslators() {
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

void setLocale(const char* lang) {
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANGUAGE");
    qputenv("LANG", lang);
}

// The same texts at the same places, the first difference named.
bool sameTexts(const QMap<QString, QString>& actual, const QMap<QString, QString>& expected) {
    if (actual.keys() != expected.keys()) {
        qWarning() << "places differ:" << actual.keys() << expected.keys();
        return false;
    }
    for (auto it = expected.begin(); it != expected.end(); ++it)
        if (actual.value(it.key()) != it.value()) {
            qWarning() << it.key() << ":" << actual.value(it.key()) << "instead of" << it.value();
            return false;
        }
    return true;
}

// The catalogue: each German source text with its English translation.
QMap<QString, QString> catalogue() {
    QFile f(QStringLiteral(TKV_SOURCE_DIR "/resources/translations/tkv_en.ts"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QMap<QString, QString> result;
    QXmlStreamReader xml(&f);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("source")) source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) result.insert(source, xml.readElementText());
    }
    return result;
}
}  // namespace

class TstLanguage : public QObject {
    Q_OBJECT
    QMap<QString, QString> german_;   // the texts as written, no translator installed
    QMap<QString, QString> germanMessages_;

private slots:
    void initTestCase() {
        removeTranslators();
        german_ = windowTexts();
        QVERIFY(german_.size() > 200);
        germanMessages_ = messageTexts();
        QCOMPARE(germanMessages_.value(QStringLiteral("message  3")), QStringLiteral("obere Grenze muss größer als die untere Grenze sein"));
        QCOMPARE(germanMessages_.value(QStringLiteral("message 34")), QStringLiteral("Daten in Datei   'serieTAB'   exportiert"));
        QCOMPARE(germanMessages_.value(QStringLiteral("file ask overwrite")),
                 QStringLiteral("Die Datei existiert\n\rSoll sie überschrieben werden ?"));
        QCOMPARE(germanMessages_.value(QStringLiteral("status")),
                 QStringLiteral(" Programm konnte nicht gestartet werden: keine Befehlszeile angegeben"));
        // The texts as they stand in the program, umlauts and accelerators included.
        const QStringList values = german_.values();
        for (const char* t : {"&Datei", "Ö&ffnen ...", "Mess&gerät", "Überwachung", "Verknüpfung", "obere Grenze",
                              "nur noch in Registry änderbar !", "Messung starten mit Zeit/Trigger-&Option", "Kanal 2",
                              "überschreiten der Schwelle", "Programm bei Überwachung", " Start-Zeitpukt einstellen",
                              "Messdatenerfassung"})
            QVERIFY2(values.contains(QString::fromUtf8(t)), t);
    }
    void cleanup() { removeTranslators(); }

    void english() {
        setLocale("en_US.UTF-8");
        QVERIFY(LoadProgramTexts(*qApp));
        const QMap<QString, QString> windowEnglish = windowTexts();
        QCOMPARE(windowEnglish.keys(), german_.keys());
        const QMap<QString, QString> messages = messageTexts();
        QCOMPARE(messages.keys(), germanMessages_.keys());
        QMap<QString, QString> texts = windowEnglish;
        texts.insert(messages);
        QMap<QString, QString> germanTexts = german_;
        germanTexts.insert(germanMessages_);
        const QMap<QString, QString> cat = catalogue();
        QVERIFY(cat.size() >= 50);
        QStringList german;   // the catalogue's source texts that English writes otherwise
        for (auto it = cat.begin(); it != cat.end(); ++it)
            if (it.key() != it.value()) german << it.key();
        const QRegularExpression umlaut(QStringLiteral("[äöüÄÖÜß]"));
        int changed = 0;
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            QVERIFY2(!it.value().contains(umlaut), qPrintable(it.key() + QStringLiteral(": ") + it.value()));
            QVERIFY2(!german.contains(it.value()), qPrintable(it.key() + QStringLiteral(": ") + it.value()));
            if (it.value() != germanTexts.value(it.key())) ++changed;
        }
        QVERIFY(changed > 200);
        const QStringList values = texts.values();
        for (const char* t : {"&File", "&Open ...", "&Instrument", "Monitoring", "Combination", "upper limit",
                              "Start measurement with time/trigger &option", "Channel 2",
                              "the upper limit must be greater than the lower limit", "Data exported to file   'serieTAB'",
                              "Error", "System message", " The program could not be started: no command line given",
                              "rising above the threshold", "Program at monitoring", " Set the start time", "Data acquisition",
                              "Values *.DAT |*.DAT|All files *.* |*.*", "The file exists\n\rOverwrite it?"})
            QVERIFY2(values.contains(QString::fromUtf8(t)), t);
        // Qt's own texts stay as Qt writes them.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    void germanAsWritten_data() {
        QTest::addColumn<QByteArray>("lang");
        QTest::newRow("de_DE.UTF-8") << QByteArray("de_DE.UTF-8");
        QTest::newRow("C") << QByteArray("C");
        QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8");
    }
    void germanAsWritten() {
        QFETCH(QByteArray, lang);
        setLocale(lang.constData());
        QVERIFY(LoadProgramTexts(*qApp));
        QVERIFY(sameTexts(windowTexts(), german_));
        QVERIFY(sameTexts(messageTexts(), germanMessages_));
        // Qt's own dialogs speak German too.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
    }

    // LANGUAGE comes before the locale.
    void languageVariable() {
        setLocale("de_DE.UTF-8");
        qputenv("LANGUAGE", "en_GB:de");
        QVERIFY(LoadProgramTexts(*qApp));
        QCOMPARE(windowTexts().value(QStringLiteral("menu mnuDatei #0")), QStringLiteral("&File"));
    }
};

QTEST_MAIN(TstLanguage)
#include "tst_language.moc"
