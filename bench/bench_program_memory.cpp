// Peak resident memory of the program (ru_maxrss of a child process ended with SIGTERM), while
// it receives 6 records a second from a pty for N seconds:
//   1. the built tkv (or the binary given), receiving: the instrument type and the port
//      come from a fresh settings profile; options after the binary go to it (--listen ...);
//   2. the program composed as main.cpp composes it (settings store, serial port, clock, shell,
//      clipboard, window), in a child process of this benchmark whose file dialog is answered
//      by a script: receiving, and during a run at 1 s (Datei / Neu, then Start), each without
//      and with the live service on 127.0.0.1:0 (the network module loaded);
//   3. bench_floor_widgets, a bare Qt Widgets program (a window with one label showing the
//      last record) on the same stream: what Qt's widgets, the platform plugin and the serial
//      port alone cost here.
// Usage: bench_program_memory [--xcb] [seconds] [tkv binary [option...]]   (default 20; binary "" or
//        none: the one built)
//        --xcb: on a real X server (Xvfb when there is no display) instead of offscreen.

#include "bench_xcb.h"

#include "app/forms/LiveStart.h"
#include "app/forms/Program.h"
#include "app/forms/QtTexts.h"
#include "app/forms/Startup.h"
#include "base/core/Context.h"
#include "doubles/ScriptedDialogs.h"
#include "platform/QtClock.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/X11Updates.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The child: the program's composition root; "run" starts a run at 1 s on a new series in
// folder, "listen" starts the live service as --listen 127.0.0.1:0 would.
int child(int argc, char** argv, bool run, bool listen, const QString& folder) {
    SmallScreenUpdates();
    QApplication app(argc, argv);
    QApplication::setApplicationName(Settings::Application);
    QApplication::setOrganizationName(Settings::Application);
    LoadProgramTexts(app);
    QDir::setCurrent(ProgramFolder());
    QtSettingsStore settings;
    QtSerialPort port(settings);
    auto v = std::make_unique<V>();
    ScriptedDialogs dialogs;
    QtShell shell;
    QtClipboard clipboard;
    Messages msg(dialogs, *v);
    QtClock clock;
    Context ctx{*v, msg, port, settings, dialogs, shell, clipboard, clock};
    auto program = std::make_unique<Program>(ctx);
    program->launch(ProgramFolder(), ProgramOptions{});
    std::unique_ptr<LiveServer> live;
    if (listen) {
        ProgramOptions opt;
        opt.listen = QStringLiteral("127.0.0.1:0");
        opt.hasListen = true;
        live = startLiveService(opt, settings, dialogs, msg, *v, clock);
        if (!live) return 3;
        program->watchers.add(&live->watcher());
    }
    if (run) {
        QTimer::singleShot(0, &program->w, [&] {
            FrmMain& w = program->w;
            dialogs.paths.enqueue(QDir(folder).filePath(QStringLiteral("lauf.DAT")));
            w.mnuNeu->trigger();
            w.txtIntervallZeit->setText(QStringLiteral("1"));
            w.txtAnzMesswerte->setText(QStringLiteral("10000"));
            w.cmdMessung_Start->click();
        });
    }
    return app.exec();
}

// Starts args (stdout and stderr to /dev/null), lets it settle for 3 s, sends 6 records a
// second for `seconds` seconds, ends it with SIGTERM: its peak RSS in MB (-1 when it did not
// start or ended before).
double peak(std::vector<std::string> a, int master, int seconds) {
    std::vector<char*> args;
    for (std::string& x : a) args.push_back(x.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, a[0].c_str(), &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const auto t0 = Clock::now();
    for (int n = 0; Clock::now() < t0 + std::chrono::seconds(seconds); ++n) {
        char rec[32];
        const int len = std::snprintf(rec, sizeof rec, "TEM %4.1f C\r\n", 20.0 + (n % 100) * 0.1);
        [[maybe_unused]] const ssize_t w = ::write(master, rec, size_t(len));
        std::this_thread::sleep_until(t0 + std::chrono::microseconds(1000000LL * (n + 1) / 6));
        char buf[256];
        while (::read(master, buf, sizeof buf) > 0) {
        }
    }
    const bool running = ::waitpid(pid, nullptr, WNOHANG) == 0;
    ::kill(pid, SIGTERM);
    int status = 0;
    rusage ru{};
    ::wait4(pid, &status, 0, &ru);
    return running ? double(ru.ru_maxrss) / 1024.0 : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        const std::string mode = argv[2];
        return child(1, argv, mode.rfind("run", 0) == 0, mode.find("listen") != std::string::npos,
                     QString::fromLocal8Bit(argv[3]));
    }
    bench::xcbIfWanted(argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
    const std::string tkv = argc > 2 && argv[2][0] ? argv[2] : TKV_BIN_DIR "/tkv";
    std::vector<std::string> options;
    for (int i = 3; i < argc; ++i) options.push_back(argv[i]);

    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 1;
    const std::string slave = ptsname(master);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    const int holder = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
    termios t{};
    if (holder >= 0 && tcgetattr(holder, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(holder, TCSANOW, &t);
    }
    char dir[] = "/tmp/bench_program_memory_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string cfg = std::string(dir) + "/cfg";
    ::mkdir(cfg.c_str(), 0700);
    ::mkdir((cfg + "/TKV32").c_str(), 0700);
    std::ofstream(cfg + "/TKV32/TKV32.ini") << "[Allgemein]\nAktiv=QX9100/9200\n\n[Schnittstellen]\nCom1=" << slave
                                             << "\n";
    setenv("XDG_CONFIG_HOME", cfg.c_str(), 1);

    std::vector<std::string> real{tkv};
    std::string shown;
    for (const std::string& o : options) {
        real.push_back(o);
        shown += " " + o;
    }
    std::printf("peak RSS (ru_maxrss), %s, 6 records/s for %d s:\n", std::getenv("QT_QPA_PLATFORM"), seconds);
    std::printf("  %s%s, receiving: %.1f MB\n", tkv.c_str(), shown.c_str(), peak(real, master, seconds));
    std::fflush(stdout);
    const std::string self = "/proc/self/exe";
    char exe[4096] = {};
    if (::readlink(self.c_str(), exe, sizeof exe - 1) < 0) return 1;
    const std::string dat = std::string(dir) + "/lauf.DAT";
    for (const char* mode : {"receive", "receive-listen", "run", "run-listen"}) {
        ::unlink(dat.c_str());
        const double mb = peak({exe, "--child", mode, dir}, master, seconds);
        std::ifstream f(dat);
        const long values = std::count(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>(), '\n');
        std::printf("  composed like tkv, %-15s %.1f MB (%ld values recorded)\n", (std::string(mode) + ":").c_str(), mb,
                    values);
        std::fflush(stdout);
    }
    std::printf("  bare Qt Widgets reader (bench_floor_widgets), receiving: %.1f MB\n",
                peak({TKV_BIN_DIR "/bench_floor_widgets", "--port", slave}, master, seconds));
    std::filesystem::remove_all(dir);
    return 0;
}
