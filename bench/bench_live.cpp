// The live service's cost. Against the built tkv-record on a pty (records written by this
// program): CPU share of one core receiving 6 records/s with and without --listen (no
// client), then a 0.1 s run with 0 and with 20 clients of the event stream (CPU added,
// resident memory added per client). In this process, the service fed 2 x 10001 values:
// latency of /metrics and of /api/values.csv over loopback. Then what a client that stops
// reading costs until it is dropped: 20 of the event stream during a 0.1 s run, 20 that ask
// for the chart library and never read the answer.
// Usage: bench_live [seconds per phase] (default 20)

#include "base/core/V.h"
#include "live/LiveService.h"
#include "live/Metriken.h"
#include "platform/QtClock.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// CPU time of a process in seconds, summed over its threads (schedstat, nanoseconds).
double cpuOf(pid_t pid) {
    const std::string base = "/proc/" + std::to_string(pid) + "/task";
    double sum = 0;
    if (DIR* d = ::opendir(base.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.') continue;
            std::ifstream f(base + "/" + e->d_name + "/schedstat");
            unsigned long long ns = 0;
            if (f >> ns) sum += double(ns) / 1e9;
        }
        ::closedir(d);
    }
    return sum;
}

long rssKb(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string k;
    long v = 0;
    while (f >> k) {
        if (k == "VmRSS:") {
            f >> v;
            return v;
        }
    }
    return 0;
}

int verbinden(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    int eins = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &eins, sizeof eins);
    return fd;
}

// The pty the instrument's records go into; records at perSecond while a phase runs.
struct Leitung {
    int master = -1, holder = -1;
    std::string slave;
    int n = 0;
    bool auf() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
        slave = ptsname(master);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        holder = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
        termios t{};
        if (holder >= 0 && tcgetattr(holder, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(holder, TCSANOW, &t);
        }
        return true;
    }
    // Sends for `seconds`; `jeSchritt` is called after every record (read the clients).
    void senden(int perSecond, double seconds, const std::function<void()>& jeSchritt = {}) {
        const auto t0 = Clock::now();
        const auto ende = t0 + std::chrono::duration<double>(seconds);
        int k = 0;
        while (Clock::now() < ende) {
            char rec[32];
            const int len = std::snprintf(rec, sizeof rec, "TEM %4.1f C\r\n", 20.0 + (n++ % 100) * 0.1);
            [[maybe_unused]] const ssize_t w = ::write(master, rec, size_t(len));
            ++k;
            if (jeSchritt) jeSchritt();
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(1000000LL * k / perSecond));
            char buf[256];
            while (::read(master, buf, sizeof buf) > 0) {
            }
        }
    }
};

pid_t starten(std::vector<std::string> a, int* stderrFd) {
    std::vector<char*> args;
    for (std::string& x : a) args.push_back(x.data());
    args.push_back(nullptr);
    int p[2];
    if (::pipe(p) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, p[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&fa, p[0]);
    pid_t child = 0;
    const int rc = posix_spawn(&child, a[0].c_str(), &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(p[1]);
    if (rc != 0) return -1;
    *stderrFd = p[0];
    return child;
}

// The port from "Fernanzeige auf http://127.0.0.1:PORT/" on the child's stderr.
int portAus(int fd) {
    std::string s;
    char c;
    while (s.find('\n') == std::string::npos && ::read(fd, &c, 1) == 1) s += c;
    const size_t p = s.find("127.0.0.1:");
    return p == std::string::npos ? 0 : std::atoi(s.c_str() + p + 10);
}

void ende(pid_t child, int fd) {
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    ::close(fd);
}

struct Rec {
    std::string prog = TKV_BIN_DIR "/tkv-record";
    std::string serie;
    std::vector<std::string> args(const std::string& intervall, bool listen) const {
        std::vector<std::string> a{prog, "--type", "QX9100/9200", "--port", "", "--interval", intervall,
                                   "--count", "10000", "--start", "now", "--quiet", "--overwrite"};
        if (listen) {
            a.push_back("--listen");
            a.push_back("0");
        }
        a.push_back(serie);
        return a;
    }
};

// CPU share of tkv-record receiving 6 records/s, 1 s interval, with or without --listen.
double cpuEmpfang(Rec& r, Leitung& l, bool listen, double seconds) {
    auto a = r.args("1", listen);
    a[4] = l.slave;
    int fd = -1;
    const pid_t child = starten(a, &fd);
    if (listen) portAus(fd);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double c0 = cpuOf(child);
    const auto t0 = Clock::now();
    l.senden(6, seconds);
    const double pct = 100.0 * (cpuOf(child) - c0) / std::chrono::duration<double>(Clock::now() - t0).count();
    ende(child, fd);
    return pct;
}

struct Stroeme {
    double cpuOhne = 0, cpuMit = 0;
    long rssOhne = 0, rssMit = 0;
    long gelesen = 0;
};

// A 0.1 s run (12 records/s) first with no client, then with 20 clients of the event stream.
Stroeme zwanzigClients(Rec& r, Leitung& l, double seconds) {
    Stroeme s;
    auto a = r.args("0.1", true);
    a[4] = l.slave;
    int fd = -1;
    const pid_t child = starten(a, &fd);
    const int port = portAus(fd);
    l.senden(12, 2);
    double c0 = cpuOf(child);
    auto t0 = Clock::now();
    l.senden(12, seconds);
    s.cpuOhne = 100.0 * (cpuOf(child) - c0) / std::chrono::duration<double>(Clock::now() - t0).count();
    s.rssOhne = rssKb(child);

    std::vector<int> clients;
    for (int i = 0; i < 20; ++i) {
        const int c = verbinden(port);
        const char anfrage[] = "GET /api/events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        [[maybe_unused]] const ssize_t w = ::send(c, anfrage, sizeof anfrage - 1, 0);
        fcntl(c, F_SETFL, fcntl(c, F_GETFL) | O_NONBLOCK);
        clients.push_back(c);
    }
    auto lesen = [&] {
        char buf[65536];
        for (int c : clients) {
            ssize_t n;
            while ((n = ::recv(c, buf, sizeof buf, 0)) > 0) s.gelesen += n;
        }
    };
    l.senden(12, 2, lesen);
    c0 = cpuOf(child);
    t0 = Clock::now();
    l.senden(12, seconds, lesen);
    s.cpuMit = 100.0 * (cpuOf(child) - c0) / std::chrono::duration<double>(Clock::now() - t0).count();
    s.rssMit = rssKb(child);
    for (int c : clients) ::close(c);
    ende(child, fd);
    return s;
}

struct Stalled {
    long rssBefore = 0, rssPeak = 0, rssAfter = 0;
    long rssAnswers = 0;  // with 20 unread answers of the chart library
};

// Clients with a small receive buffer that never read: 20 of the event stream during a 0.1 s
// run, memory sampled for 45 s (about 10 kB/s wait for each, so the service drops them on
// the way); then 20 that never read an answer.
Stalled stalledClients(Rec& r, Leitung& l, int count) {
    Stalled st;
    auto a = r.args("0.1", true);
    a[4] = l.slave;
    int fd = -1;
    const pid_t child = starten(a, &fd);
    const int port = portAus(fd);
    l.senden(12, 3);
    st.rssBefore = rssKb(child);
    auto open = [&](const char* path) {
        std::vector<int> clients;
        for (int i = 0; i < count; ++i) {
            const int c = ::socket(AF_INET, SOCK_STREAM, 0);
            int small = 4096;
            ::setsockopt(c, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(uint16_t(port));
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(c, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) continue;
            const std::string request = std::string("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            [[maybe_unused]] const ssize_t w = ::send(c, request.data(), request.size(), 0);
            clients.push_back(c);
        }
        return clients;
    };
    std::vector<int> streams = open("/api/events");
    auto sample = [&] { st.rssPeak = std::max(st.rssPeak, rssKb(child)); };
    l.senden(12, 45, sample);
    l.senden(12, 2);
    st.rssAfter = rssKb(child);
    for (int c : streams) ::close(c);
    std::vector<int> answers = open("/dygraph.min.js");
    l.senden(12, 2);
    st.rssAnswers = rssKb(child);
    for (int c : answers) ::close(c);
    ende(child, fd);
    return st;
}

// Latencies in microseconds of `n` keep-alive GETs of `pfad` (from the request to the last
// byte of the answer).
std::vector<double> latenzen(int port, const char* pfad, int n) {
    std::vector<double> us;
    const int fd = verbinden(port);
    const std::string anfrage = std::string("GET ") + pfad + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::vector<char> buf(1 << 20);
    for (int i = 0; i < n; ++i) {
        const auto t0 = Clock::now();
        [[maybe_unused]] const ssize_t w = ::send(fd, anfrage.data(), anfrage.size(), 0);
        std::string antwort;
        long laenge = -1;
        size_t kopfEnde = std::string::npos;
        for (;;) {
            const ssize_t k = ::recv(fd, buf.data(), buf.size(), 0);
            if (k <= 0) break;
            antwort.append(buf.data(), size_t(k));
            if (kopfEnde == std::string::npos && (kopfEnde = antwort.find("\r\n\r\n")) != std::string::npos) {
                const size_t p = antwort.find("Content-Length: ");
                laenge = p == std::string::npos ? 0 : std::atol(antwort.c_str() + p + 16);
            }
            if (kopfEnde != std::string::npos && long(antwort.size() - kopfEnde - 4) >= laenge) break;
        }
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    ::close(fd);
    std::sort(us.begin(), us.end());
    return us;
}

void zeigen(const char* was, const std::vector<double>& us, size_t bytes) {
    if (us.empty()) return;
    std::printf("  %-18s %zu bytes: median %.0f us, 99 %% %.0f us, max %.0f us (%zu requests)\n", was, bytes,
                us[us.size() / 2], us[us.size() * 99 / 100], us.back(), us.size());
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
    char dir[] = "/tmp/bench_live_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    setenv("XDG_CONFIG_HOME", (std::string(dir) + "/cfg").c_str(), 1);
    Rec r;
    r.serie = std::string(dir) + "/bench";
    Leitung l;
    if (!l.auf()) return 1;

    const double ohne = cpuEmpfang(r, l, false, seconds);
    const double mit = cpuEmpfang(r, l, true, seconds);
    std::printf("tkv-record, 6 records/s, 1 s interval, %.0f s per phase:\n", seconds);
    std::printf("  CPU without --listen: %.3f %% of a core\n", ohne);
    std::printf("  CPU with --listen, no client: %.3f %% of a core (difference %+.3f points)\n", mit, mit - ohne);

    const Stroeme s = zwanzigClients(r, l, seconds);
    std::printf("tkv-record, 0.1 s run, 12 records/s, %.0f s per phase:\n", seconds);
    std::printf("  CPU with no client: %.3f %%, with 20 event-stream clients: %.3f %% (added %+.3f points)\n", s.cpuOhne,
                s.cpuMit, s.cpuMit - s.cpuOhne);
    std::printf("  resident memory: %ld kB -> %ld kB, %.1f kB per client; %ld bytes read by the clients\n", s.rssOhne,
                s.rssMit, double(s.rssMit - s.rssOhne) / 20.0, s.gelesen);
    const int n = 20;
    const Stalled st = stalledClients(r, l, n);
    std::printf("tkv-record, 0.1 s run, %d clients that never read (receive buffer 4 KiB):\n", n);
    std::printf("  event stream: resident memory %ld kB -> peak %ld kB, %.0f kB per client until dropped; "
                "%ld kB after 45 s\n",
                st.rssBefore, st.rssPeak, double(st.rssPeak - st.rssBefore) / n, st.rssAfter);
    std::printf("  an unread answer of /dygraph.min.js: %ld kB -> %ld kB, %.0f kB per client (held up to the 60 s idle time)\n",
                st.rssAfter, st.rssAnswers, double(st.rssAnswers - st.rssAfter) / n);
    for (const char* ext : {"DAT", "HED", "TIM"}) ::unlink((r.serie + "." + ext).c_str());

    // In this process: the service with a run of 2 x 10001 values.
    QCoreApplication app(argc, argv);
    V v;
    v.KanalModus = 2;
    v.GerTypTitel = QStringLiteral("QX9100/9200");
    LiveEinstellung e;
    e.an = true;
    QtClock clock;   // the real one: the figures are wall time
    LiveService dienst(v, clock, e);
    QString fehler;
    if (!dienst.starten(fehler)) return 1;
    RunStatus lauf;
    lauf.zustand = RunState::Laeuft;
    lauf.messreihe = QStringLiteral("/tmp/bench");
    lauf.intervall = 1;
    lauf.geplant = 10000;
    lauf.start = QDateTime::currentDateTime();
    dienst.runStateChanged(lauf);
    for (int i = 0; i < MAX_SAMPLES; ++i) {
        RecordedValue w;
        w.nr = i + 1;
        w.zeit = lauf.start.addMSecs(qint64(i) * 1000);
        w.hat[0] = w.hat[1] = true;
        w.wert[0] = 20 + (i % 1000) * 0.01;
        w.wert[1] = -10 - (i % 777) * 0.25;
        dienst.valueRecorded(w);
    }
    Reading a;
    a.wert = 21.5;
    a.zeit = QDateTime::currentDateTime();
    dienst.reading(a);
    const int port = dienst.port();
    const size_t csvBytes = size_t(dienst.stand().csv().size());
    std::vector<double> metriken, csv;
    std::thread client([&] {
        metriken = latenzen(port, "/metrics", 1000);
        csv = latenzen(port, "/api/values.csv", 50);
        QMetaObject::invokeMethod(&app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    });
    app.exec();
    client.join();
    std::printf("the service in this process, 2 x 10001 values, over loopback:\n");
    zeigen("/metrics", metriken, size_t(metrikText(dienst.stand(), QDateTime::currentDateTime()).size()));
    zeigen("/api/values.csv", csv, csvBytes);
    ::rmdir((std::string(dir) + "/cfg").c_str());
    ::rmdir(dir);
    return 0;
}
