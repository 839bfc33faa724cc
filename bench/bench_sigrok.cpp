// tkv-record on a sigrok type against sigrok-cli on the same stream: an FS9721 multimeter
// in temperature mode (tests/e2e/SigrokGenerators.h) sends its frames over a pty, first to
// tkv-record --sigrok peaktech-3330 (a run with a value each second, synced to disk), then
// to sigrok-cli logging continuously to CSV (-O csv), then to the floor (bench/floor/
// sigrok_reader.c: libsigrok's session with the same driver and a value and a time line
// synced to two files each second, as tkv-record's series files are), once on the main loop
// and once with the session on a thread of its own, as in tkv-record. For each: the CPU share
// of one core over the same number of seconds, the context switches a second of all its
// threads, and the peak resident memory (ru_maxrss after its end). Every program gets the
// pty interposer as a preload library (bench/CMakeLists.txt): libserialport refuses a pty
// otherwise. The benchmark build has no sanitizers.
// Usage: bench_sigrok [seconds] [frames per second] [tkv-record binary]   (defaults 60, 4, the one built)

#include "bench_proc.h"
#include "e2e/SigrokGenerators.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using bench::cpuOf;


struct Run {
    bool ok = false;
    double cpu = 0, rssMb = 0, wakeups = 0;   // wakeups: context switches a second, all threads
    int exitStatus = -1;
};

// The context switches of all the process's threads so far (each a wake-up after a wait,
// or a preemption).
double switchesOf(pid_t pid) {
    const std::string base = "/proc/" + std::to_string(pid) + "/task";
    double sum = 0;
    if (DIR* d = ::opendir(base.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.') continue;
            std::ifstream f(base + "/" + e->d_name + "/status");
            for (std::string l; std::getline(f, l);)
                if (l.rfind("voluntary_ctxt_switches:", 0) == 0 || l.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                    sum += std::atof(l.c_str() + l.find(':') + 1);
        }
        ::closedir(d);
    }
    return sum;
}

// Starts the program (stdout to /dev/null, the interposer preloaded), lets it find the
// instrument for 3 s, measures `seconds`, then ends it with `signal` (SIGKILL after 10 s).
Run measure(std::vector<std::string> a, const std::string& shim, int seconds, int signal) {
    Run m;
    std::vector<char*> args;
    for (std::string& x : a) args.push_back(x.data());
    args.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) env.emplace_back(*e);
    env.push_back("LD_PRELOAD=" + shim);
    std::vector<char*> envp;
    for (std::string& x : env) envp.push_back(x.data());
    envp.push_back(nullptr);
    // Standard input a pipe that stays open and silent: sigrok-cli ends a continuous
    // acquisition on a key (or on the end of its input).
    int input[2];
    if (::pipe(input) != 0) return m;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, input[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&fa, input[1]);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int rc = posix_spawnp(&child, a[0].c_str(), &fa, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(input[0]);
    if (rc != 0) {
        ::close(input[1]);
        std::fprintf(stderr, "cannot start %s\n", a[0].c_str());
        return m;
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double c0 = cpuOf(child), s0 = switchesOf(child);
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    m.cpu = 100.0 * (cpuOf(child) - c0) / wall;
    m.wakeups = (switchesOf(child) - s0) / wall;
    kill(child, signal);
    int status = 0;
    rusage ru{};
    pid_t r = 0;
    for (int i = 0; i < 100; ++i) {
        r = wait4(child, &status, WNOHANG, &ru);
        if (r == child || (r < 0 && errno != EINTR)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (r != child) {
        kill(child, SIGKILL);
        while ((r = wait4(child, &status, 0, &ru)) < 0 && errno == EINTR) {
        }
    }
    if (r != child) return m;
    ::close(input[1]);
    m.rssMb = double(ru.ru_maxrss) / 1024.0;
    m.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;   // -1: ended by a signal
    m.ok = true;
    return m;
}

int lines(const std::string& path) {
    std::ifstream f(path);
    int n = 0;
    for (std::string l; std::getline(f, l);) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;
    const int perSecond = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
    const std::string prog = argc > 3 ? argv[3] : TKV_BIN_DIR "/tkv-record";
    const std::string shim = TKV_BENCH_PTY_SHIM;

    PtyDevice device(1000 / perSecond, [](int k) {
        Fs9721Display a;
        a.wert = 20.0 + 0.1 * (k % 100);
        return fs9721Frame(a);
    });
    if (!device.ok()) return 1;
    const std::string conn = "peaktech-3330:conn=" + device.port().toStdString();

    char dir[] = "/tmp/bench_sigrok_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string series = std::string(dir) + "/bench", csv = std::string(dir) + "/sigrok.csv";
    const std::string cfg = std::string(dir) + "/cfg";
    setenv("XDG_CONFIG_HOME", cfg.c_str(), 1);

    const Run rec = measure({prog, "--sigrok", conn, "--interval", "1", "--count", "10000", "--start", "now",
                             "--quiet", series},
                            shim, seconds, SIGTERM);
    const int values = lines(series + ".DAT");
    const Run cli = measure({"sigrok-cli", "-d", conn, "--continuous", "-O", "csv", "-o", csv}, shim, seconds, SIGINT);
    const int csvLines = lines(csv);
    // The floor: libsigrok and the two synced files in a plain C program, then the same with
    // the session on a thread of its own.
    const std::string floorValues = std::string(dir) + "/floor.dat", floorTimes = std::string(dir) + "/floor.tim";
    const Run floor = measure({TKV_BENCH_FLOOR_SIGROK, "peaktech-3330", device.port().toStdString(), floorValues,
                               floorTimes},
                              shim, seconds, SIGTERM);
    const int floorLines = lines(floorValues);
    ::unlink(floorValues.c_str());
    ::unlink(floorTimes.c_str());
    const Run floorThread = measure({TKV_BENCH_FLOOR_SIGROK, "--thread", "peaktech-3330",
                                     device.port().toStdString(), floorValues, floorTimes},
                                    shim, seconds, SIGTERM);
    const int floorThreadLines = lines(floorValues);
    ::unlink(floorValues.c_str());
    ::unlink(floorTimes.c_str());

    std::printf("FS9721 meter (peaktech-3330), %d frames/s over a pty, %d s each:\n", perSecond, seconds);
    const auto row = [](const char* what, const Run& r, int count, const char* unit) {
        if (!r.ok) {
            std::printf("  %-44s did not run\n", what);
            return;
        }
        std::printf("  %-44s CPU %.3f %% of a core, peak RSS %.1f MB, %.1f wake-ups/s (", what, r.cpu, r.rssMb,
                    r.wakeups);
        if (r.exitStatus >= 0) std::printf("exit %d", r.exitStatus);
        else std::printf("ended by its signal");
        std::printf(", %d %s)\n", count, unit);
    };
    row("tkv-record --sigrok (a value each second):", rec, values, "values");
    row("sigrok-cli --continuous -O csv:", cli, csvLines, "lines");
    row("floor: libsigrok, two files synced a second:", floor, floorLines, "values");
    row("floor, the session on a thread of its own:", floorThread, floorThreadLines, "values");
    if (rec.ok && cli.ok && cli.rssMb > 0)
        std::printf("  tkv-record / sigrok-cli: CPU %.2f×, peak RSS %.2f×\n", cli.cpu > 0 ? rec.cpu / cli.cpu : 0.0,
                    rec.rssMb / cli.rssMb);
    if (floor.ok && cli.ok && cli.rssMb > 0)
        std::printf("  floor / sigrok-cli:      CPU %.2f×, peak RSS %.2f×\n", cli.cpu > 0 ? floor.cpu / cli.cpu : 0.0,
                    floor.rssMb / cli.rssMb);
    if (rec.ok && floorThread.ok && floorThread.rssMb > 0)
        std::printf("  tkv-record / floor on a thread: CPU %.2f×, peak RSS %.2f×\n",
                    floorThread.cpu > 0 ? rec.cpu / floorThread.cpu : 0.0, rec.rssMb / floorThread.rssMb);
    for (const char* ext : {"DAT", "HED", "TIM"}) ::unlink((series + "." + ext).c_str());
    ::unlink(csv.c_str());
    ::rmdir(cfg.c_str());
    ::rmdir(dir);
    return rec.ok && cli.ok && floor.ok && floorThread.ok ? 0 : 1;
}
