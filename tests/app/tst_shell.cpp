// The shell's logic: messages, logo fitting, the resizing rule, hints, the manual,
// the version text and the orderly end.
#include "platform/QtClock.h"
#include "app/core/Hints.h"
#include "app/core/LogoFit.h"
#include "app/core/Manual.h"
#include "app/core/ProgramFiles.h"
#include "app/core/ResizeRule.h"
#include "app/core/Shutdown.h"
#include "base/core/Version.h"
#include "doubles/TestContext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Opening for writing creates the file, and the destructor closes it at once, so an empty file is
// left on disk. QVERIFY returns only from this helper: after a failure the calling test is marked
// failed but still runs on.
void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// A port whose first close does not take.
class StickyPort : public FakeSerialPort {
public:
    // Counts the swallowed call as well, so a test can tell how often the caller tried.
    int closes = 0;
    void close() override {
        ++closes;
        // The first call is counted and otherwise ignored, leaving the port open. From the second
        // call on the base class really closes it.
        if (closes > 1) FakeSerialPort::close();
    }
};
}  // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Tests that need the shell's surroundings build them afresh, so boxes,
// settings and port state do not carry over from row to row.
class TstShell : public QObject {
    Q_OBJECT
private slots:
    void errorBoxWithoutCatalogueText_data() {
        QTest::addColumn<int>("number");
        // The number itself becomes the row name, so a failing row can be recognised in the test
        // output.
        for (int n : {13, 18, 23, 32, 0, -1, 62}) QTest::addRow("%d", n) << n;
    }
    void errorBoxWithoutCatalogueText() {
        QFETCH(int, number);
        TestContext t;
        t.msg.ShowError(number);
        QCOMPARE(t.dialogs.boxes.size(), 1);
        QCOMPARE(t.dialogs.boxes[0].title, QStringLiteral("Fehler-Meldung"));
        QCOMPARE(t.dialogs.boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(t.dialogs.boxes[0].buttons, MsgButtons::Ok);
        // A number without a text must not suppress the box: title, icon and button still appear,
        // and only the text stays empty.
        QVERIFY(t.dialogs.boxes[0].text.isEmpty());
    }

    void exportMessageComposedFromBaseName() {
        TestContext t;
        // The base name ends with its point, so the message only has to append the extension:
        // "/home/u/Ofen1." and "TAB" give "/home/u/Ofen1.TAB".
        t.v.BasisName = QStringLiteral("/home/u/Ofen1.");
        t.msg.ShowInfo(34);
        QCOMPARE(t.dialogs.boxes[0].text, QStringLiteral("Daten in Datei   '/home/u/Ofen1.TAB'   exportiert"));
        QCOMPARE(t.dialogs.boxes[0].title, QStringLiteral("System-Meldung"));
        QCOMPARE(t.dialogs.boxes[0].icon, MsgIcon::Information);
        // Looked up at each call: a later base name shows in the next box.
        t.v.BasisName = QStringLiteral("B.");
        t.msg.ShowInfo(34);
        QCOMPARE(t.dialogs.boxes[1].text, QStringLiteral("Daten in Datei   'B.TAB'   exportiert"));
    }

    void askOkCancel_data() {
        QTest::addColumn<MsgResult>("answer");
        // True means the user does not want to go on. The return value of AskOkCancel is therefore
        // the reverse of "OK was pressed", and a box that was merely closed counts like Cancel.
        QTest::addColumn<bool>("abandon");
        QTest::newRow("OK") << MsgResult::Ok << false;
        QTest::newRow("Cancel") << MsgResult::Cancel << true;
        QTest::newRow("closed") << MsgResult::Closed << true;
    }
    void askOkCancel() {
        QFETCH(MsgResult, answer);
        QFETCH(bool, abandon);
        TestContext t;
        // The answer has to be queued before the question is asked, because the call below returns
        // only once the dialog has been answered.
        t.dialogs.answers.enqueue(answer);
        QCOMPARE(t.msg.AskOkCancel(QStringLiteral("Frage")), abandon);
        QCOMPARE(t.dialogs.boxes[0].icon, MsgIcon::Question);
        QCOMPARE(t.dialogs.boxes[0].buttons, MsgButtons::OkCancel);
        QVERIFY(t.dialogs.boxes[0].title.isEmpty());
    }

    void statusLineKeepsTextUntilNextCall() {
        TestContext t;
        QStringList shown;
        t.msg.statusSink = [&](const QString& s) { shown << s; };
        t.msg.SetStatus(QStringLiteral(" Hinweis"));
        t.msg.SetStatus(QString());
        // The empty text reaches the sink like any other, which is how the line gets cleared. The
        // parentheses keep the commas of the braced list from splitting the macro's arguments.
        QCOMPARE(shown, (QStringList{QStringLiteral(" Hinweis"), QString()}));
        QVERIFY(t.msg.status().isEmpty());
    }

    void logoFitting_data() {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QRectF>("expected");
        // The centre of this box is (300, 150), the reference point for the centred rows below.
        const QRectF box(100, 50, 400, 200);
        // No enlarging: the picture stays 100 by 50, and half its size is taken off the centre,
        // 300 - 50 = 250 and 150 - 25 = 125.
        QTest::newRow("smaller keeps size, centred") << box << QSizeF(100, 50) << QRectF(250, 125, 100, 50);
        QTest::newRow("same size") << box << QSizeF(400, 200) << box;
        // The height 400 is halved to 200 and the width follows from 200 to 100. The left edge is
        // then 100 + (400 - 100) / 2 = 250.
        QTest::newRow("too high") << box << QSizeF(200, 400) << QRectF(250, 50, 100, 200);
        QTest::newRow("too wide") << box << QSizeF(800, 100) << QRectF(100, 125, 400, 50);
        // Needs both steps: fitting the height gives 800 by 200, still too wide for 400, so
        // fitting the width halves it again to 400 by 100. The top is 50 + (200 - 100) / 2 = 100.
        QTest::newRow("too wide after height fit") << box << QSizeF(1600, 400) << QRectF(100, 100, 400, 100);
        QTest::newRow("larger both ways") << box << QSizeF(800, 400) << box;
        // The box height 200.4 counts as 200 for the scaling and for the centring too. With the
        // unrounded height the top would come out at 0.2 and not at 0.
        QTest::newRow("box height rounded") << QRectF(0, 0, 400, 200.4) << QSizeF(100, 400) << QRectF(175, 0, 50, 200);
        // An empty picture yields a rectangle of no size at the box's top left corner, without
        // centring and without a division by zero.
        QTest::newRow("no picture") << box << QSizeF(0, 0) << QRectF(100, 50, 0, 0);
    }
    void logoFitting() {
        QFETCH(QRectF, box);
        QFETCH(QSizeF, picture);
        QFETCH(QRectF, expected);
        const QRectF r = FitLogo(box, picture);
        QCOMPARE(r, expected);
        // Fitting must not distort, so the ratio of the sides has to survive. The empty picture is
        // left out because its ratio would be 0 / 0.
        if (!picture.isEmpty()) QVERIFY(qAbs(r.width() / r.height() - picture.width() / picture.height()) < 1e-9);
    }

    void logoBoxCentred() {
        // Half the spare room on each axis: (580 - 400) / 2 = 90 and (400 - 200) / 2 = 100.
        QCOMPARE(CentreIn(QSizeF(580, 400), QSizeF(400, 200)), QPointF(90, 100));
        // An inner area larger than the outer one gets a negative offset and sticks out equally on
        // both sides: (300 - 400) / 2 = -50. The result is not clamped to 0.
        QCOMPARE(CentreIn(QSizeF(300, 100), QSizeF(400, 200)), QPointF(-50, -50));
    }

    void resizeRule_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("tabWidth");
        QTest::addColumn<double>("tabHeight");
        // At the design size nothing changes: 6020 less the panel's 400 and the top margin of 1020
        // leaves exactly the 4600 the tab control starts with.
        QTest::newRow("design") << 8700.0 << 6020.0 << 8700.0 << 4600.0;
        QTest::newRow("larger") << 12000.0 << 9000.0 << 12000.0 << 7580.0;   // 9000 - 400 - 1020
        QTest::newRow("only higher") << 8700.0 << 7000.0 << 8700.0 << 5580.0;
        QTest::newRow("only wider") << 9000.0 << 6020.0 << 9000.0 << 4600.0;
        // The tab control does not shrink below its design size, even though 3000 - 400 - 1020
        // would leave only 1580 for its height.
        QTest::newRow("shrunk below design") << 5000.0 << 3000.0 << 8700.0 << 4600.0;
    }
    void resizeRule() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, tabWidth);
        QFETCH(double, tabHeight);
        // The two design sizes and the starting sizes of tab control and curve stay the same for
        // every row; only the client area varies.
        ResizeInput in;
        in.clientWidth = width;
        in.clientHeight = height;
        in.panelHeight = 400;
        in.clockWidth = 900;
        in.designClientWidth = 8700;
        in.designClientHeight = 6020;
        in.tabWidth = 8700;
        in.tabHeight = 4600;
        in.curveWidth = 8124;
        in.curveHeight = 3315;
        const ResizeResult r = ApplyResizeRule(in);
        QCOMPARE(r.panelTop + in.panelHeight, height);        // on the bottom edge
        // The panel is 40 units wider than the client area, in the shrunk row too: a width of 5000
        // gives 5040.
        QCOMPARE(r.panelWidth, width + 40);
        // The clock stays 80 units from the panel's right edge. At a width of 8700 the panel is
        // 8740 wide, so the clock starts at 8740 - 80 - 900 = 7760.
        QCOMPARE(r.panelWidth - (r.clockLeft + in.clockWidth), 80.0);
        QCOMPARE(r.tabWidth, tabWidth);
        QCOMPARE(r.tabHeight, tabHeight);
        QCOMPARE(r.tabTop + r.tabHeight, r.panelTop);         // resting on the panel
        // Below the design height the tab control keeps its height and still rests on the panel,
        // so its top gives way. At 3000 the panel starts at 2600 and the top lies at 2600 - 4600 =
        // -2000.
        if (height >= in.designClientHeight) QCOMPARE(r.tabTop, 1020.0);   // a taller tab control keeps its top
        // The curve area grows by what the tab control grows.
        QCOMPARE(r.curveWidth, 8124.0 + tabWidth - 8700);
        // For the larger window the tab control grows by 7580 - 4600 = 2980, which takes the curve
        // from 3315 to 6295.
        QCOMPARE(r.curveHeight, 3315.0 + tabHeight - 4600);
    }

    void hints() {
        QCOMPARE(FocusHint(QStringLiteral("txtTimeOut")), QStringLiteral(" TimeOut beim Laden vom Messgerät ( 0 = unendlich )"));
        QCOMPARE(FocusHint(QStringLiteral("cboStartTrigger")),
                 QStringLiteral(" Richtung, in der die Triggerschwelle überschritten werden muß"));
        // A control without a hint gives an empty text, not an error.
        QVERIFY(FocusHint(QStringLiteral("cmdGrenze")).isEmpty());
        // The hints of tabs 0 to 5 begin with a blank, while tab 6 below has none.
        for (int i = 0; i < 6; ++i) QVERIFY2(TabHint(i).startsWith(QLatin1Char(' ')), qPrintable(TabHint(i)));
        QCOMPARE(TabHint(1), QStringLiteral(" Start-Zeitpukt einstellen"));
        QCOMPARE(TabHint(6), QStringLiteral("Anzeigen der Messwerte als Messkurve"));
        // An index past the last tab is answered with an empty text.
        QVERIFY(TabHint(7).isEmpty());
        QCOMPARE(ToolTipText(QStringLiteral("txtZoom")), QStringLiteral("Zoomfaktor (1-128)"));
    }

    void manualLookup_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("found");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("plain") << QStringList{QStringLiteral("um_tkv.pdf")} << QStringLiteral("um_tkv.pdf");
        // The name is matched without regard to case but returned as it is spelled on disk, which
        // matters where the file system tells the cases apart.
        QTest::newRow("letter case") << QStringList{QStringLiteral("UM_TKV.PDF")} << QStringLiteral("UM_TKV.PDF");
        QTest::newRow("only um") << QStringList{QStringLiteral("um.pdf")} << QStringLiteral("um.pdf");
        QTest::newRow("not starting with um") << QStringList{QStringLiteral("handbuch.pdf"), QStringLiteral("xum.pdf")} << QString();
        // The extension has to be the very end of the name, so "um_tkv.pdf.txt" does not count.
        QTest::newRow("other extension") << QStringList{QStringLiteral("um_tkv.pdf.txt"), QStringLiteral("um_tkv.doc")} << QString();
        // Created in the order b, a, so the expected result shows that the name decides and not
        // the order of creation.
        QTest::newRow("first of several") << QStringList{QStringLiteral("um_b.pdf"), QStringLiteral("um_a.pdf")} << QStringLiteral("um_a.pdf");
    }
    void manualLookup() {
        QFETCH(QStringList, files);
        QFETCH(QString, found);
        QTemporaryDir dir;
        for (const QString& f : files) touch(dir.filePath(f));
        // The folder fits the name pattern and sorts before um_tkv.pdf, so a search that took
        // folders would return it in the "plain" row and find something in the "none" row.
        QDir(dir.path()).mkdir(QStringLiteral("um_dir.pdf"));   // a folder is no manual
        QCOMPARE(FindManual(dir.path()), found);
    }

    // An installed program (<prefix>/bin/tkv) finds its manual and logo in
    // <prefix>/share/tkv; what lies in its own folder comes first.
    void installedProgramFindsItsFiles() {
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")) && QDir(prefix.path()).mkpath(QStringLiteral("share/tkv")));
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        const QString share = prefix.filePath(QStringLiteral("share/tkv"));
        // The order of this list is the order of the search, so the program's own folder has to
        // stand first.
        QCOMPARE(ProgramFileFolders(bin), (QStringList{bin, share}));
        // Both folders exist but are empty, which must give an empty path and not just a folder
        // name.
        QVERIFY(FindManualPath(bin).isEmpty());
        QVERIFY(FindProgramFile(bin, QStringLiteral("OEMlogo.jpg")).isEmpty());

        touch(share + QStringLiteral("/umTKV.pdf"));
        // Spelled differently from the name asked for below. The path returned has to carry this
        // spelling, or opening it would fail on a file system that tells the cases apart.
        touch(share + QStringLiteral("/oemlogo.JPG"));
        QCOMPARE(FindManualPath(bin), share + QStringLiteral("/umTKV.pdf"));
        QCOMPARE(FindProgramFile(bin, QStringLiteral("OEMlogo.jpg")), share + QStringLiteral("/oemlogo.JPG"));
        QVERIFY(FindProgramFile(bin, QStringLiteral("KLlogo.wmf")).isEmpty());

        // From here on both folders hold a manual and a logo, so the next two checks decide which
        // folder wins.
        touch(bin + QStringLiteral("/um_eigen.pdf"));
        touch(bin + QStringLiteral("/OEMlogo.jpg"));
        QCOMPARE(FindManualPath(bin), bin + QStringLiteral("/um_eigen.pdf"));
        QCOMPARE(FindProgramFile(bin, QStringLiteral("OEMlogo.jpg")), bin + QStringLiteral("/OEMlogo.jpg"));

        // "Handbuch" opens the one found.
        TestContext t;
        // With its own manual gone, the program has to fall back on the one in the shared folder.
        QFile::remove(bin + QStringLiteral("/um_eigen.pdf"));
        OpenManual(t.ctx, bin);
        QCOMPARE(t.shell.opened, QStringList{share + QStringLiteral("/umTKV.pdf")});
    }

    void openManual() {
        QTemporaryDir dir;
        TestContext t;
        OpenManual(t.ctx, dir.path());
        QCOMPARE(t.dialogs.texts(), QStringList{QStringLiteral("kein Handbuch ('um_xxx.pdf') gefunden")});
        QCOMPARE(t.dialogs.boxes[0].title, QStringLiteral("TKV32"));
        QVERIFY(t.shell.opened.isEmpty());

        touch(dir.filePath(QStringLiteral("um_tkv.pdf")));
        OpenManual(t.ctx, dir.path());
        QCOMPARE(t.shell.opened, QStringList{dir.filePath(QStringLiteral("um_tkv.pdf"))});
        // Still the one box from the first call: a manual that opens is not announced.
        QCOMPARE(t.dialogs.boxes.size(), 1);

        // The manual is found but the opening fails, which is reported with a different text from
        // that for a missing manual.
        t.shell.openSucceeds = false;
        OpenManual(t.ctx, dir.path());
        QCOMPARE(t.dialogs.boxes.size(), 2);
        QCOMPARE(t.dialogs.boxes[1].text, QStringLiteral("Fehler beim Aufruf...der Acrobat Reader muss installiert sein"));
        QCOMPARE(t.dialogs.boxes[1].title, QStringLiteral("TKV32"));
    }

    // Compared in full, so a change of the version number has to be made here as well.
    void versionText() { QCOMPARE(VersionText(), QStringLiteral("TKV32 V2.7.0")); }

    void saveAndEndStoresTimeOutAndClosesPort_data() {
        QTest::addColumn<int>("timeOut");
        QTest::addColumn<QString>("stored");
        // The stored text keeps a place for the sign: a blank for 0 and above, the minus for
        // negative numbers. This is the form NumText::Str writes.
        QTest::newRow("2000") << 2000 << QStringLiteral(" 2000");
        QTest::newRow("0") << 0 << QStringLiteral(" 0");
        QTest::newRow("negative") << -1 << QStringLiteral("-1");
    }
    void saveAndEndStoresTimeOutAndClosesPort() {
        QFETCH(int, timeOut);
        QFETCH(QString, stored);
        TestContext t;
        t.port.setPortNumber(1);
        // The port must be open at the start, or the check inside the callback would pass without
        // anything having been closed.
        QVERIFY(t.port.open());
        t.v.TimeOut = timeOut;
        int ended = 0;
        // The end of the program is handed in as a callback, so the test can observe it and
        // survive it. The port is checked inside because a check after the return could not show
        // that closing came first.
        SaveAndEnd(t.ctx, [&] {
            ++ended;
            QVERIFY(!t.port.isOpen());   // closed before the end
        });
        QCOMPARE(ended, 1);
        // Group and name are joined by "|" to form the key in the memory store.
        QCOMPARE(t.settings.values.value(QStringLiteral("Allgemein|TimeOut")), stored);
    }

    void saveAndEndClosesAgainWhenStillOpen() {
        V v;
        ScriptedDialogs dialogs;
        Messages msg(dialogs, v);
        StickyPort port;
        MemorySettingsStore settings;
        FakeShell shell;
        FakeClipboard clipboard;
        QtClock clock;
        // Put together by hand so that the sticky port can take the place of the usual fake.
        // Messages and context must share the same v and dialogs, or the check for boxes at the
        // end would look at the wrong object.
        Context ctx{v, msg, port, settings, dialogs, shell, clipboard, clock};
        port.setPortNumber(2);
        QVERIFY(port.open());
        bool ended = false;
        SaveAndEnd(ctx, [&] { ended = true; });
        // Exactly two: the first close has no effect, the port is still open, and the second one
        // takes. A single close would leave the port open, and a third would be needless.
        QCOMPARE(port.closes, 2);
        QVERIFY(!port.isOpen());
        QVERIFY(ended);
        // The second attempt is made silently, without telling the user.
        QVERIFY(dialogs.boxes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstShell)
#include "tst_shell.moc"
