#pragma once
// What the benchmarks read of a child process from /proc.

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace bench {

// CPU time of the process in seconds: the run time the scheduler counted for each of its
// threads (/proc/PID/task/*/schedstat, nanoseconds), so that phases of a few seconds already
// give figures in thousandths of a percent. Without schedstat: utime + stime in clock ticks.
inline double cpuOf(pid_t pid) {
    const std::string base = "/proc/" + std::to_string(pid);
    double sum = 0;
    bool any = false;
    if (DIR* d = ::opendir((base + "/task").c_str())) {
        while (const dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.') continue;
            std::ifstream f(base + "/task/" + e->d_name + "/schedstat");
            unsigned long long ns = 0;
            if (f >> ns) {
                sum += double(ns) / 1e9;
                any = true;
            }
        }
        ::closedir(d);
    }
    if (any) return sum;
    std::ifstream f(base + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const size_t p = s.rfind(')');
    if (p == std::string::npos) return 0;
    // After the command: the state is field 3; utime and stime are fields 14 and 15.
    const char* c = s.c_str() + p + 2;
    int field = 3;
    while (*c && field < 14) {
        if (*c == ' ') ++field;
        ++c;
    }
    unsigned long long ut = 0, st = 0;
    std::sscanf(c, "%llu %llu", &ut, &st);
    return double(ut + st) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace bench
