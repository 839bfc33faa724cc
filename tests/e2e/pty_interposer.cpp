// libserialport refuses a pty as it is: it looks for the port under /sys/class/tty/ (where
// a pty has no entry) and asks for the modem lines (which a pty does not have). A test
// program that feeds libsigrok's drivers through a pty links this file: it answers exactly
// those calls for a pty and passes every other call on unchanged (a real serial port never
// reaches the stand-ins). It is compiled into the test program, not preloaded, so that the
// sanitizers' own stand-ins for the same calls stay in place for everything else; the
// program exports these symbols (tests/CMakeLists.txt) so the libraries resolve to them.
#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kPtsClass[] = "/sys/class/tty/pts/";
// A test's link to a pty under /dev/shm/ (ptyLink in SigrokGenerators.h): libserialport looks
// for "/dev/shm/…/tty" under /sys/class/tty/shm/…. The link stays while the pty behind it is
// closed and another takes its place, as a udev name stays for an adapter plugged in again.
constexpr char kLinkClass[] = "/sys/class/tty/shm/";

bool ptsEntry(const char* path) {
    return path && (std::strncmp(path, kPtsClass, sizeof kPtsClass - 1) == 0 ||
                    std::strncmp(path, kLinkClass, sizeof kLinkClass - 1) == 0);
}

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

// The port's entry in sysfs: a link, as for a real port.
int __lxstat(int ver, const char* path, struct stat* st) {
    if (ptsEntry(path)) {
        std::memset(st, 0, sizeof *st);
        st->st_mode = S_IFLNK | 0777;
        return 0;
    }
    static const auto real = next<int (*)(int, const char*, struct stat*)>("__lxstat");
    return real(ver, path, st);
}

// Where that link leads: a virtual device (neither USB nor Bluetooth).
ssize_t readlink(const char* path, char* buf, size_t size) {
    static const auto real = next<ssize_t (*)(const char*, char*, size_t)>("readlink");
    if (ptsEntry(path)) {
        static const char target[] = "../../devices/virtual/tty/pts";
        const size_t n = std::min(size, sizeof target - 1);
        std::memcpy(buf, target, n);
        return ssize_t(n);
    }
    return real(path, buf, size);
}

// The modem lines: a pty answers "not a tty line"; here DSR, CTS and CD are up and
// setting them succeeds. Only when the real call fails that way.
int ioctl(int fd, unsigned long request, ...) {
    va_list ap;
    va_start(ap, request);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    static const auto real = next<int (*)(int, unsigned long, void*)>("ioctl");
    const int r = real(fd, request, arg);
    const bool modem = request == TIOCMGET || request == TIOCMSET || request == TIOCMBIS || request == TIOCMBIC;
    if (r != 0 && modem && (errno == ENOTTY || errno == EINVAL) && isatty(fd)) {
        if (request == TIOCMGET) *static_cast<int*>(arg) = TIOCM_DSR | TIOCM_CTS | TIOCM_CD;
        return 0;
    }
    return r;
}

}  // extern "C"
