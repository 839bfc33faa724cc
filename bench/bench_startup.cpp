// Time from process start to the main window on the screen: runs the program several
// times with TKV_EXIT_AFTER_SHOW=1 (it ends as soon as its window is exposed) and prints
// the median and the spread. Settings come from a fresh folder holding a stored device
// type, so no dialog waits for a user.
//   bench_startup [runs]   (default 9; uses the current QT_QPA_PLATFORM, offscreen if unset)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    const QString program = QStringLiteral(TKV_BIN_DIR "/tkv");
    if (!QFile::exists(program)) {
        std::fprintf(stderr, "bench_startup: %s not built\n", qPrintable(program));
        return 1;
    }
    QTemporaryDir config;
    QDir(config.path()).mkpath(QStringLiteral("TKV32"));
    QFile ini(config.filePath(QStringLiteral("TKV32/TKV32.ini")));
    if (!ini.open(QIODevice::WriteOnly)) return 1;
    ini.write("[Allgemein]\nAktiv=QX9100/9200\nTimeOut=\" 2000\"\n");
    ini.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TKV_EXIT_AFTER_SHOW"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        p.start(program, {});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            std::fprintf(stderr, "bench_startup: run %d failed (exit %d)\n", i + 1, p.exitCode());
            return 1;
        }
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("start-up to window shown (%s, %d runs): median %.1f ms, min %.1f ms, max %.1f ms\n",
                qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"))), runs, ms[ms.size() / 2], ms.front(), ms.back());
    return 0;
}
