// tkv-record on a sigrok type against sigrok-cli on the same stream: FS9721 multimeters in
// temperature mode (tests/e2e/SigrokGenerators.h), one for each program, send the same frames
// at the same pace over ptys, side by side over the same seconds, to tkv-record --sigrok
// peaktech-3330 (a run with a value each second, synced to disk), to sigrok-cli logging
// continuously to CSV (-O csv), and to the floor (bench/floor/sigrok_reader.c: libsigrok's
// session with the same driver and a value and a time line synced to two files each second,
// as tkv-record's series files are), once on its main loop and once with the session on a
// thread of its own, as in tkv-record. For each: the CPU share of one core over those
// seconds, the context switches a second of all its threads, and the peak resident memory
// (ru_maxrss after its end). Every program gets the pty interposer as a preload library
// (bench/CMakeLists.txt): libserialport refuses a pty otherwise. The benchmark build has no
// sanitizers.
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

// A program under measurement: started with stdout to /dev/null and the interposer
// preloaded, ended with its own signal.
struct Child {
    pid_t pid = -1;
    int input = -1;      // the write end of its standard input, kept open and silent
    int signal = SIGTERM;
    double cpu0 = 0, switches0 = 0;
};

Child spawn(std::vector<std::string> a, const std::string& shim, int signal) {
    Child c;
    c.signal = signal;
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
    if (::pipe(input) != 0) return c;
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
        return c;
    }
    c.pid = child;
    c.input = input[1];
    return c;
}

void begin(Child& c) {
    if (c.pid < 0) return;
    c.cpu0 = cpuOf(c.pid);
    c.switches0 = switchesOf(c.pid);
}

// The figures since begin over `wall` seconds; then the child is ended with its signal
// (SIGKILL after 10 s) and its peak RSS read.
Run finish(Child& c, double wall) {
    Run m;
    if (c.pid < 0) return m;
    m.cpu = 100.0 * (cpuOf(c.pid) - c.cpu0) / wall;
    m.wakeups = (switchesOf(c.pid) - c.switches0) / wall;
    kill(c.pid, c.signal);
    int status = 0;
    rusage ru{};
    pid_t r = 0;
    for (int i = 0; i < 100; ++i) {
        r = wait4(c.pid, &status, WNOHANG, &ru);
        if (r == c.pid || (r < 0 && errno != EINTR)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (r != c.pid) {
        kill(c.pid, SIGKILL);
        while ((r = wait4(c.pid, &status, 0, &ru)) < 0 && errno == EINTR) {
        }
    }
    ::close(c.input);
    if (r != c.pid) return m;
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

    // One meter for each program, each sending the same frames at the same pace.
    const auto frame = [](int k) {
        Fs9721Display a;
        a.wert = 20.0 + 0.1 * (k % 100);
        return fs9721Frame(a);
    };
    PtyDevice meterRec(1000 / perSecond, frame), meterCli(1000 / perSecond, frame),
        meterFloor(1000 / perSecond, frame), meterFloorThread(1000 / perSecond, frame);
    if (!meterRec.ok() || !meterCli.ok() || !meterFloor.ok() || !meterFloorThread.ok()) return 1;
    const auto port = [](const PtyDevice& d) { return d.port().toStdString(); };

    char dir[] = "/tmp/bench_sigrok_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string series = std::string(dir) + "/bench", csv = std::string(dir) + "/sigrok.csv";
    const std::string cfg = std::string(dir) + "/cfg";
    const std::string floorValues = std::string(dir) + "/floor.dat", floorTimes = std::string(dir) + "/floor.tim";
    const std::string threadValues = std::string(dir) + "/thread.dat", threadTimes = std::string(dir) + "/thread.tim";
    setenv("XDG_CONFIG_HOME", cfg.c_str(), 1);

    // All four side by side over the same seconds, each on its own pty: tkv-record,
    // sigrok-cli, and the floor (libsigrok and the two synced files in a plain C program),
    // once on its main loop and once with the session on a thread of its own.
    std::vector<Child> children;
    children.push_back(spawn({prog, "--sigrok", "peaktech-3330:conn=" + port(meterRec), "--interval", "1", "--count",
                              "10000", "--start", "now", "--quiet", series},
                             shim, SIGTERM));
    children.push_back(spawn({"sigrok-cli", "-d", "peaktech-3330:conn=" + port(meterCli), "--continuous", "-O", "csv",
                              "-o", csv},
                             shim, SIGINT));
    children.push_back(
        spawn({TKV_BENCH_FLOOR_SIGROK, "peaktech-3330", port(meterFloor), floorValues, floorTimes}, shim, SIGTERM));
    children.push_back(spawn({TKV_BENCH_FLOOR_SIGROK, "--thread", "peaktech-3330", port(meterFloorThread),
                              threadValues, threadTimes},
                             shim, SIGTERM));
    // Each finds its instrument first.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    for (Child& c : children) begin(c);
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    std::vector<Run> runs;
    for (Child& c : children) runs.push_back(finish(c, wall));
    const Run &rec = runs[0], &cli = runs[1], &floor = runs[2], &floorThread = runs[3];
    const int values = lines(series + ".DAT"), csvLines = lines(csv);
    const int floorLines = lines(floorValues), floorThreadLines = lines(threadValues);
    for (const std::string& f : {floorValues, floorTimes, threadValues, threadTimes}) ::unlink(f.c_str());

    std::printf("FS9721 meter (peaktech-3330), %d frames/s over a pty, the same %d s side by side:\n", perSecond,
                seconds);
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
