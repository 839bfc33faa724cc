// tkv-record as the lab computer runs it: CPU share of one core while the run waits with
// the instrument silent, and while the instrument sends 6 records per second (a value
// recorded each second, with its disk sync), and the peak resident memory of the process
// (getrusage ru_maxrss of the child after it ended on SIGTERM).
// The same two phases then run against bench_floor_serial, a bare Qt program that only
// reads the stream from its serial port: what the event loop and the port alone cost here.
// Usage: bench_record [seconds per phase] [tkv-record binary] [interval s] [option...]
//        (defaults 60, the one built, 1; an interval of 60 or more receives with no value due;
//        the options go to tkv-record, e.g. --listen 127.0.0.1:0)

#include "bench_proc.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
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
using bench::cpuOf;


// Sends `perSecond` records for `seconds` seconds (none when perSecond is 0); returns the
// CPU share of the child over that time in percent of one core.
double phase(pid_t child, int master, int perSecond, int seconds) {
    const double c0 = cpuOf(child);
    const auto t0 = Clock::now();
    const auto end = t0 + std::chrono::seconds(seconds);
    int n = 0;
    while (Clock::now() < end) {
        if (perSecond > 0) {
            char rec[32];
            const int len = std::snprintf(rec, sizeof rec, "TEM %4.1f C\r\n", 20.0 + (n++ % 100) * 0.1);
            [[maybe_unused]] const ssize_t w = ::write(master, rec, size_t(len));
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(1000000LL * n / perSecond));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        char buf[256];
        while (::read(master, buf, sizeof buf) > 0) {
        }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    return 100.0 * (cpuOf(child) - c0) / wall;
}

struct Run {
    bool ok = false;
    double waiting = 0, receive = 0, rssMb = 0;
    int exitStatus = -1;
};

// Starts the program (stdout to /dev/null), lets it settle for 2 s, measures the silent and
// the receiving phase and ends it with SIGTERM.
Run measure(std::vector<std::string> a, int master, int seconds) {
    Run m;
    std::vector<char*> args;
    for (std::string& x : a) args.push_back(x.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int rc = posix_spawn(&child, a[0].c_str(), &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        std::fprintf(stderr, "cannot start %s\n", a[0].c_str());
        return m;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));   // start-up done, run waiting
    m.waiting = phase(child, master, 0, seconds);
    m.receive = phase(child, master, 6, seconds);
    kill(child, SIGTERM);
    int status = 0;
    rusage ru{};
    wait4(child, &status, 0, &ru);
    m.rssMb = double(ru.ru_maxrss) / 1024.0;
    m.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m.ok = true;
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 60;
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

    char dir[] = "/tmp/bench_record_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string series = std::string(dir) + "/bench";
    const std::string cfg = std::string(dir) + "/cfg";
    setenv("XDG_CONFIG_HOME", cfg.c_str(), 1);

    const std::string prog = argc > 2 && argv[2][0] ? argv[2] : TKV_BIN_DIR "/tkv-record";
    const std::string interval = argc > 3 ? argv[3] : "1";
    std::vector<std::string> commandLine{prog, "--type", "QX9100/9200", "--port", slave, "--interval", interval,
                                    "--count", "10000", "--start", "now", "--quiet", series};
    std::string options;
    for (int i = 4; i < argc; ++i) {
        commandLine.push_back(argv[i]);
        options += std::string(" ") + argv[i];
    }
    const Run rec = measure(commandLine, master, seconds);
    if (!rec.ok) return 1;
    struct stat st {};
    const std::string dat = series + ".DAT";
    const long values = ::stat(dat.c_str(), &st) == 0 ? long(st.st_size) : 0;
    const Run bare = measure({TKV_BIN_DIR "/bench_floor_serial", "--port", slave}, master, seconds);

    std::printf("tkv-record%s, %d s per phase:\n", options.c_str(), seconds);
    std::printf("  CPU while waiting (instrument silent):        %.3f %% of a core\n", rec.waiting);
    std::printf("  CPU while receiving 6 records/s, %s s interval: %.3f %% of a core\n", interval.c_str(), rec.receive);
    std::printf("  peak RSS (ru_maxrss):                          %.1f MB\n", rec.rssMb);
    std::printf("  exit status after SIGTERM: %d, values file %ld bytes\n", rec.exitStatus, values);
    if (bare.ok) {
        std::printf("bare Qt serial reader (bench_floor_serial), same stream:\n");
        std::printf("  CPU while silent: %.3f %%, receiving 6 records/s: %.3f %%, peak RSS %.1f MB\n", bare.waiting,
                    bare.receive, bare.rssMb);
    }
    for (const char* ext : {"DAT", "HED", "TIM"}) ::unlink((series + "." + ext).c_str());
    ::rmdir(dir);
    return 0;
}
