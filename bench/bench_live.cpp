// The live service's cost. Against the built tkv-record on a pty (records written by this
// program): CPU share of one core receiving 6 records/s with and without --listen (no
// client), then a 0.1 s run with 0 and with 20 clients of the event stream (CPU added,
// resident memory added per client). In this process, the service fed 2 x 10001 values:
// latency of /metrics and of /api/values.csv over loopback. Then what a client that stops
// reading costs until it is dropped: 20 of the event stream during a 0.1 s run, 20 that ask
// for the chart library and never read the answer.
// Usage: bench_live [seconds per phase] (default 20)

#include "bench_proc.h"
#include "base/core/V.h"
#include "live/LiveService.h"
#include "live/Metrics.h"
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
using bench::cpuOf;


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

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// The pty the instrument's records go into; records at perSecond while a phase runs.
struct Line {
    int master = -1, holder = -1;
    std::string slave;
    int n = 0;
    bool on() {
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
    // Sends for `seconds`; `perStep` is called after every record (read the clients).
    void send(int perSecond, double seconds, const std::function<void()>& perStep = {}) {
        const auto t0 = Clock::now();
        const auto end = t0 + std::chrono::duration<double>(seconds);
        int k = 0;
        while (Clock::now() < end) {
            char rec[32];
            const int len = std::snprintf(rec, sizeof rec, "TEM %4.1f C\r\n", 20.0 + (n++ % 100) * 0.1);
            [[maybe_unused]] const ssize_t w = ::write(master, rec, size_t(len));
            ++k;
            if (perStep) perStep();
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(1000000LL * k / perSecond));
            char buf[256];
            while (::read(master, buf, sizeof buf) > 0) {
            }
        }
    }
};

pid_t start(std::vector<std::string> a, int* stderrFd) {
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
int portOff(int fd) {
    std::string s;
    char c;
    while (s.find('\n') == std::string::npos && ::read(fd, &c, 1) == 1) s += c;
    const size_t p = s.find("127.0.0.1:");
    return p == std::string::npos ? 0 : std::atoi(s.c_str() + p + 10);
}

void end(pid_t child, int fd) {
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    ::close(fd);
}

struct Rec {
    std::string prog = TKV_BIN_DIR "/tkv-record";
    std::string series;
    std::vector<std::string> args(const std::string& interval, bool listen) const {
        std::vector<std::string> a{prog, "--type", "QX9100/9200", "--port", "", "--interval", interval,
                                   "--count", "10000", "--start", "now", "--quiet", "--overwrite"};
        if (listen) {
            a.push_back("--listen");
            a.push_back("0");
        }
        a.push_back(series);
        return a;
    }
};

// CPU share of tkv-record receiving 6 records/s, 1 s interval, with or without --listen.
double cpuReceive(Rec& r, Line& l, bool listen, double seconds) {
    auto a = r.args("1", listen);
    a[4] = l.slave;
    int fd = -1;
    const pid_t child = start(a, &fd);
    if (listen) portOff(fd);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double c0 = cpuOf(child);
    const auto t0 = Clock::now();
    l.send(6, seconds);
    const double pct = 100.0 * (cpuOf(child) - c0) / std::chrono::duration<double>(Clock::now() - t0).count();
    end(child, fd);
    return pct;
}

struct Streams {
    double cpuWithout = 0, cpuWith = 0;
    long rssWithout = 0, rssWith = 0;
    long readBack = 0;
};

// A 0.1 s run (12 records/s) first with no client, then with 20 clients of the event stream.
Streams twentyClients(Rec& r, Line& l, double seconds) {
    Streams s;
    auto a = r.args("0.1", true);
    a[4] = l.slave;
    int fd = -1;
    const pid_t child = start(a, &fd);
    const int port = portOff(fd);
    l.send(12, 2);
    double c0 = cpuOf(child);
    auto t0 = Clock::now();
    l.send(12, seconds);
    s.cpuWithout = 100.0 * (cpuOf(child) - c0) / std::chrono::duration<double>(Clock::now() - t0).count();
    s.rssWithout = rssKb(child);

    std::vector<int> clients;
    for (int i = 0; i < 20; ++i) {
        const int c = connectTo(port);
        const char request[] = "GET /api/events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        [[maybe_unused]] const ssize_t w = ::send(c, request, sizeof request - 1, 0);
        fcntl(c, F_SETFL, fcntl(c, F_GETFL) | O_NONBLOCK);
        clients.push_back(c);
    }
    auto readIn = [&] {
        char buf[65536];
        for (int c : clients) {
            ssize_t n;
            while ((n = ::recv(c, buf, sizeof buf, 0)) > 0) s.readBack += n;
        }
    };
    l.send(12, 2, readIn);
    c0 = cpuOf(child);
    t0 = Clock::now();
    l.send(12, seconds, readIn);
    s.cpuWith = 100.0 * (cpuOf(child) - c0) / std::chrono::duration<double>(Clock::now() - t0).count();
    s.rssWith = rssKb(child);
    for (int c : clients) ::close(c);
    end(child, fd);
    return s;
}

struct Stalled {
    long rssBefore = 0, rssPeak = 0, rssAfter = 0;
    long rssAnswers = 0;  // with 20 unread answers of the chart library
};

// Clients with a small receive buffer that never read: 20 of the event stream during a 0.1 s
// run, memory sampled for 45 s (about 10 kB/s wait for each, so the service drops them on
// the way); then 20 that never read an answer.
Stalled stalledClients(Rec& r, Line& l, int count) {
    Stalled st;
    auto a = r.args("0.1", true);
    a[4] = l.slave;
    int fd = -1;
    const pid_t child = start(a, &fd);
    const int port = portOff(fd);
    l.send(12, 3);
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
    l.send(12, 45, sample);
    l.send(12, 2);
    st.rssAfter = rssKb(child);
    for (int c : streams) ::close(c);
    std::vector<int> answers = open("/dygraph.min.js");
    l.send(12, 2);
    st.rssAnswers = rssKb(child);
    for (int c : answers) ::close(c);
    end(child, fd);
    return st;
}

// Latencies in microseconds of `n` keep-alive GETs of `path` (from the request to the last
// byte of the answer).
std::vector<double> latencies(int port, const char* path, int n) {
    std::vector<double> us;
    const int fd = connectTo(port);
    const std::string request = std::string("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::vector<char> buf(1 << 20);
    for (int i = 0; i < n; ++i) {
        const auto t0 = Clock::now();
        [[maybe_unused]] const ssize_t w = ::send(fd, request.data(), request.size(), 0);
        std::string response;
        long length = -1;
        size_t headerEnd = std::string::npos;
        for (;;) {
            const ssize_t k = ::recv(fd, buf.data(), buf.size(), 0);
            if (k <= 0) break;
            response.append(buf.data(), size_t(k));
            if (headerEnd == std::string::npos && (headerEnd = response.find("\r\n\r\n")) != std::string::npos) {
                const size_t p = response.find("Content-Length: ");
                length = p == std::string::npos ? 0 : std::atol(response.c_str() + p + 16);
            }
            if (headerEnd != std::string::npos && long(response.size() - headerEnd - 4) >= length) break;
        }
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    ::close(fd);
    std::sort(us.begin(), us.end());
    return us;
}

void show(const char* was, const std::vector<double>& us, size_t bytes) {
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
    r.series = std::string(dir) + "/bench";
    Line l;
    if (!l.on()) return 1;

    const double without = cpuReceive(r, l, false, seconds);
    const double with = cpuReceive(r, l, true, seconds);
    std::printf("tkv-record, 6 records/s, 1 s interval, %.0f s per phase:\n", seconds);
    std::printf("  CPU without --listen: %.3f %% of a core\n", without);
    std::printf("  CPU with --listen, no client: %.3f %% of a core (difference %+.3f points)\n", with, with - without);

    const Streams s = twentyClients(r, l, seconds);
    std::printf("tkv-record, 0.1 s run, 12 records/s, %.0f s per phase:\n", seconds);
    std::printf("  CPU with no client: %.3f %%, with 20 event-stream clients: %.3f %% (added %+.3f points)\n", s.cpuWithout,
                s.cpuWith, s.cpuWith - s.cpuWithout);
    std::printf("  resident memory: %ld kB -> %ld kB, %.1f kB per client; %ld bytes read by the clients\n", s.rssWithout,
                s.rssWith, double(s.rssWith - s.rssWithout) / 20.0, s.readBack);
    const int n = 20;
    const Stalled st = stalledClients(r, l, n);
    std::printf("tkv-record, 0.1 s run, %d clients that never read (receive buffer 4 KiB):\n", n);
    std::printf("  event stream: resident memory %ld kB -> peak %ld kB, %.0f kB per client until dropped; "
                "%ld kB after 45 s\n",
                st.rssBefore, st.rssPeak, double(st.rssPeak - st.rssBefore) / n, st.rssAfter);
    std::printf("  an unread answer of /dygraph.min.js: %ld kB -> %ld kB, %.0f kB per client (held up to the 60 s idle time)\n",
                st.rssAfter, st.rssAnswers, double(st.rssAnswers - st.rssAfter) / n);
    for (const char* ext : {"DAT", "HED", "TIM"}) ::unlink((r.series + "." + ext).c_str());

    // In this process: the service with a run of 2 x 10001 values.
    QCoreApplication app(argc, argv);
    V v;
    v.KanalModus = 2;
    v.GerTypTitel = QStringLiteral("QX9100/9200");
    LiveSetting e;
    e.enabled = true;
    QtClock clock;   // the real one: the figures are wall time
    LiveService service(v, clock, e);
    QString error;
    if (!service.start(error)) return 1;
    RunStatus run;
    run.runState = RunState::Running;
    run.series = QStringLiteral("/tmp/bench");
    run.interval = 1;
    run.scheduled = 10000;
    run.start = QDateTime::currentDateTime();
    service.runStateChanged(run);
    for (int i = 0; i < MAX_SAMPLES; ++i) {
        RecordedValue w;
        w.no = i + 1;
        w.time = run.start.addMSecs(qint64(i) * 1000);
        w.has[0] = w.has[1] = true;
        w.wert[0] = 20 + (i % 1000) * 0.01;
        w.wert[1] = -10 - (i % 777) * 0.25;
        service.valueRecorded(w);
    }
    Reading a;
    a.wert = 21.5;
    a.time = QDateTime::currentDateTime();
    service.reading(a);
    const int port = service.port();
    const size_t csvBytes = size_t(service.state().csv().size());
    std::vector<double> metrics, csv;
    std::thread client([&] {
        metrics = latencies(port, "/metrics", 1000);
        csv = latencies(port, "/api/values.csv", 50);
        QMetaObject::invokeMethod(&app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    });
    app.exec();
    client.join();
    std::printf("the service in this process, 2 x 10001 values, over loopback:\n");
    show("/metrics", metrics, size_t(metricText(service.state(), QDateTime::currentDateTime()).size()));
    show("/api/values.csv", csv, csvBytes);
    ::rmdir((std::string(dir) + "/cfg").c_str());
    ::rmdir(dir);
    return 0;
}
