// tkv-sim: a simulated two-channel thermometer. It opens a pseudo terminal (or writes to a
// given device), names the device on its first output line and then sends the
// instrument's records: live readings at an interval, or a stored memory at once, with
// optional faults on the line.

#include "SimRecords.h"

#include "app/core/UiLanguage.h"
#include "base/core/CommandLine.h"
#include "base/core/OptionTexts.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

CommandLine commandLine() {
    return CommandLine({
        {{"device"}, "PATH", "write to this device or file instead of a new pseudo terminal"},
        {{"kind"}, "K", "TEM, TE1, TE2 or TD (TD sends a pair TD1, TD2 per sample); default TEM", false,
         {"TEM", "TE1", "TE2", "TD"}},
        {{"unit"}, "U", "C or F; default C", false, {"C", "F"}},
        {{"interval"}, "S", "seconds between samples, fractional; default 1"},
        {{"wave"}, "W", "ramp, sine or file; default ramp", false, {"ramp", "sine", "file"}},
        {{"file"}, "PATH", "value list for --wave file: one or two numbers per line (\".\" point)"},
        {{"base"}, "T", "centre of ramp and sine in degrees Celsius; default 20"},
        {{"amplitude"}, "A", "half swing of ramp and sine; default 10"},
        {{"period"}, "N", "samples per ramp or sine period; default 60"},
        {{"noise"}, "A", "add uniform noise of +-A degrees"},
        {{"seed"}, "N", "seed of noise and garbage; default 1"},
        {{"count"}, "N", "stop sending after N samples (a pseudo terminal stays open until\n"
                         "the simulator is ended; with --device the program exits)"},
        {{"memory"}, "N", "memory mode: send N stored samples as fast as the line allows,\n"
                          "after --delay seconds or, without --delay, on SIGUSR1 (each SIGUSR1\n"
                          "sends the memory again)"},
        {{"delay"}, "S", "seconds before the memory is sent"},
        {{"baud"}, "B", "line speed that paces the memory (10 bits a character); 0 = no\n"
                        "pacing; default 1200"},
        {{}, {}, "Faults:"},
        {{"garbage"}, {}, "random bytes (never \"T\" or a line feed) between records"},
        {{"overlong"}, {}, "every fifth record is longer than 21 characters"},
        {{"lf-only"}, {}, "line feed alone as line end (default CR LF)"},
        {{"unit-switch"}, {}, "change between C and F every 10 samples (values converted)"},
        {{"silence-after"}, "N", "send nothing after N samples (the line stays open)"},
        {{"h", "help"}, {}, "this text"},
    });
}

// In English or German, as the locale prefers.
QString help() {
    if (PreferredUiLanguage() == UiLanguage::German) {
        CommandLine cl = commandLine();
        cl.translate(OptionTexts::tkvSimGerman);
        return QStringLiteral(
                   "Aufruf: tkv-sim [Optionen]\n"
                   "Simuliertes Thermometer: öffnet ein Pseudoterminal, nennt in seiner ersten\n"
                   "Ausgabezeile das zu öffnende Gerät (z. B. /dev/pts/7) und sendet dann\n"
                   "Datensätze \"T\" + Art + Wertfeld + \" \" + Einheit.\n"
                   "\n") +
               cl.usageLines(22) + QStringLiteral("SIGTERM oder SIGINT beenden den Simulator.\n");
    }
    return QStringLiteral(
               "Usage: tkv-sim [options]\n"
               "Simulated thermometer: opens a pseudo terminal, prints the device to open on its first\n"
               "output line (e.g. /dev/pts/7), then sends records \"T\" + kind + value field + \" \" + unit.\n"
               "\n") +
           commandLine().usageLines(22) + QStringLiteral("SIGTERM or SIGINT end the simulator.\n");
}

volatile sig_atomic_t gStop = 0;
volatile sig_atomic_t gMemoryRequests = 0;

void onStop(int) { gStop = 1; }
void onUsr1(int) { ++gMemoryRequests; }

struct Options {
    std::string device;
    std::string kind = "EM";   // TEM
    bool fahrenheit = false;
    double interval = 1.0;
    sim::WaveSpec wave;
    std::string file;
    unsigned seed = 1;
    long count = -1;
    long memory = -1;
    double delay = -1;
    long baud = 1200;
    bool garbage = false, overlong = false, lfOnly = false, unitSwitch = false;
    long silenceAfter = -1;
};

// The simulator's messages in the language of the locale, from the program's catalogue
// (asked directly: the simulator has no application object).
QString say(const char* source) { return UiText("TkvSim", source); }
QString say(const char* source, const std::string& a) { return say(source).arg(QString::fromStdString(a)); }
QString say(const char* source, const std::string& a, const std::string& b) {
    return say(source).arg(QString::fromStdString(a), QString::fromStdString(b));
}

[[noreturn]] void usageError(const QString& what) {
    const QByteArray line =
        "tkv-sim: " + what.toUtf8() + ' ' + say(QT_TRANSLATE_NOOP("TkvSim", "(siehe --help)")).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::exit(2);
}

double number(const std::string& opt, const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (errno || end == text.c_str() || *end) usageError(say(QT_TRANSLATE_NOOP("TkvSim", "Keine Zahl für %1: %2"), opt, text));
    return v;
}

long whole(const std::string& opt, const std::string& text) {
    const double v = number(opt, text);
    if (v < 0 || v != double(long(v))) usageError(say(QT_TRANSLATE_NOOP("TkvSim", "Keine Anzahl für %1: %2"), opt, text));
    return long(v);
}

Options parse(int argc, char** argv) {
    CommandLine cl = commandLine();
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (!cl.parse(args)) {
        const std::string opt = cl.errorOption().toStdString();
        if (cl.error() == CommandLine::Error::ValueMissing) usageError(say(QT_TRANSLATE_NOOP("TkvSim", "Zu %1 fehlt der Wert"), opt));
        if (cl.error() == CommandLine::Error::UnexpectedValue) usageError(say(QT_TRANSLATE_NOOP("TkvSim", "Zu %1 gehört kein Wert"), opt));
        usageError(say(QT_TRANSLATE_NOOP("TkvSim", "Unbekannte Option %1"), opt));
    }
    if (cl.isSet(QStringLiteral("help"))) {
        std::fputs(help().toUtf8().constData(), stdout);
        std::exit(0);
    }
    if (!cl.positional().isEmpty()) usageError(say(QT_TRANSLATE_NOOP("TkvSim", "Unbekannte Option %1"), cl.positional().first().toStdString()));
    auto given = [&](const char* name) { return cl.isSet(QLatin1String(name)); };
    auto text = [&](const char* name) { return cl.value(QLatin1String(name)).toStdString(); };
    auto num = [&](const char* name, double dflt) { return given(name) ? number(std::string("--") + name, text(name)) : dflt; };
    auto cnt = [&](const char* name, long dflt) { return given(name) ? whole(std::string("--") + name, text(name)) : dflt; };
    Options o;
    o.device = text("device");
    if (given("kind")) {
        const std::string k = text("kind");
        if (k == "TEM") o.kind = "EM";
        else if (k == "TE1") o.kind = "E1";
        else if (k == "TE2") o.kind = "E2";
        else if (k == "TD") o.kind = "D";
        else usageError(say(QT_TRANSLATE_NOOP("TkvSim", "Unbekannte Art %1"), k));
    }
    if (given("unit")) {
        const std::string u = text("unit");
        if (u != "C" && u != "F") usageError(say(QT_TRANSLATE_NOOP("TkvSim", "Die Einheit ist C oder F")));
        o.fahrenheit = u == "F";
    }
    o.interval = num("interval", o.interval);
    if (o.interval <= 0) usageError(say(QT_TRANSLATE_NOOP("TkvSim", "Das Intervall muss über 0 liegen")));
    if (given("wave")) {
        const std::string w = text("wave");
        if (w == "ramp") o.wave.wave = sim::Wave::Ramp;
        else if (w == "sine") o.wave.wave = sim::Wave::Sine;
        else if (w == "file") o.wave.wave = sim::Wave::File;
        else usageError(say(QT_TRANSLATE_NOOP("TkvSim", "Unbekannte Kurvenform %1"), w));
    }
    o.file = text("file");
    o.wave.base = num("base", o.wave.base);
    o.wave.amplitude = num("amplitude", o.wave.amplitude);
    o.wave.period = int(cnt("period", o.wave.period));
    o.wave.noise = num("noise", o.wave.noise);
    o.seed = unsigned(cnt("seed", long(o.seed)));
    o.count = cnt("count", o.count);
    o.memory = cnt("memory", o.memory);
    o.delay = num("delay", o.delay);
    o.baud = cnt("baud", o.baud);
    o.silenceAfter = cnt("silence-after", o.silenceAfter);
    o.garbage = cl.isSet(QStringLiteral("garbage"));
    o.overlong = cl.isSet(QStringLiteral("overlong"));
    o.lfOnly = cl.isSet(QStringLiteral("lf-only"));
    o.unitSwitch = cl.isSet(QStringLiteral("unit-switch"));
    if (o.wave.wave == sim::Wave::File) {
        if (o.file.empty()) usageError(say(QT_TRANSLATE_NOOP("TkvSim", "--wave file braucht --file")));
        std::string why;
        if (!sim::readValueList(o.file, o.wave.list, why)) usageError(QString::fromStdString(why));
    }
    return o;
}

// Sleeps until an absolute monotonic time; false when a signal asks to stop.
bool sleepUntil(const timespec& t) {
    while (!gStop) {
        const int rc = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr);
        if (rc == 0) return true;
        if (rc != EINTR) return false;
        if (gMemoryRequests) return true;
    }
    return false;
}

timespec addSeconds(timespec t, double s) {
    const long long ns = (long long)(s * 1e9);
    t.tv_sec += time_t(ns / 1000000000LL);
    t.tv_nsec += long(ns % 1000000000LL);
    if (t.tv_nsec >= 1000000000L) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000L;
    }
    return t;
}

class Line {
public:
    Line(int fd, long baud) : fd_(fd), baud_(baud) { clock_gettime(CLOCK_MONOTONIC, &next_); }
    // Writes all bytes; paced at the line speed when asked. False when the line is gone.
    bool write(const std::string& bytes, bool paced) {
        if (paced && baud_ > 0) {
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            if (now.tv_sec > next_.tv_sec || (now.tv_sec == next_.tv_sec && now.tv_nsec > next_.tv_nsec)) next_ = now;
            if (!sleepUntil(next_)) return false;
            next_ = addSeconds(next_, double(bytes.size()) * 10.0 / double(baud_));
        }
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR && !gStop) continue;
                return false;
            }
            done += size_t(n);
        }
        return true;
    }

private:
    int fd_;
    long baud_;
    timespec next_{};
};

class Instrument {
public:
    explicit Instrument(const Options& o) : o_(o), rng_(o.seed) {}

    // The records of sample i (two for TD).
    std::string sample(long i) {
        bool f = o_.fahrenheit;
        if (o_.unitSwitch && (i / 10) % 2 == 1) f = !f;
        std::string out;
        const int channels = o_.kind == "D" ? 2 : 1;
        for (int ch = 0; ch < channels; ++ch) {
            double c = sim::waveValue(o_.wave, i, ch);
            if (o_.wave.noise > 0) c += std::uniform_real_distribution<double>(-o_.wave.noise, o_.wave.noise)(rng_);
            const double v = f ? sim::toFahrenheit(c) : c;
            const std::string kind = channels == 2 ? (ch == 0 ? "D1" : "D2") : o_.kind;
            if (o_.garbage) out += garbage();
            std::string r = sim::record(kind, v, f, o_.lfOnly);
            if (o_.overlong && ++records_ % 5 == 0) r.insert(r.size() - (o_.lfOnly ? 3 : 4), "overlong-padding");
            out += r;
        }
        return out;
    }

private:
    std::string garbage() {
        std::string g;
        const int n = std::uniform_int_distribution<int>(1, 8)(rng_);
        for (int k = 0; k < n; ++k) {
            char c;
            do c = char(std::uniform_int_distribution<int>(0, 255)(rng_)); while (c == 'T' || c == '\n');
            g += c;
        }
        return g;
    }

    const Options& o_;
    std::mt19937 rng_;
    long records_ = 0;
};

int openPty(std::string& slaveName, int& slaveFd) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
    const char* name = ptsname(master);
    if (!name) return -1;
    slaveName = name;
    // Hold the slave open in raw mode: the line then passes every byte unchanged and the
    // pseudo terminal stays usable while the program closes and reopens its side.
    slaveFd = ::open(name, O_RDWR | O_NOCTTY);
    if (slaveFd >= 0) {
        termios t;
        if (tcgetattr(slaveFd, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(slaveFd, TCSANOW, &t);
        }
    }
    return master;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);

    struct sigaction sa {};
    sa.sa_handler = onStop;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sa.sa_handler = onUsr1;
    sigaction(SIGUSR1, &sa, nullptr);   // no SA_RESTART: a sleep ends at once
    signal(SIGPIPE, SIG_IGN);

    int fd = -1, slaveFd = -1;
    std::string name;
    const bool pty = o.device.empty();
    if (pty) {
        fd = openPty(name, slaveFd);
    } else {
        name = o.device;
        fd = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_APPEND);
    }
    if (fd < 0) {
        const int error = errno;
        const QString what = pty ? say(QT_TRANSLATE_NOOP("TkvSim", "kein Pseudoterminal zu öffnen: %1"), std::strerror(error))
                                 : say(QT_TRANSLATE_NOOP("TkvSim", "%1 lässt sich nicht öffnen: %2"), name, std::strerror(error));
        std::fprintf(stderr, "tkv-sim: %s\n", what.toUtf8().constData());
        return 1;
    }
    std::printf("%s\n", name.c_str());
    std::fflush(stdout);

    Instrument instrument(o);
    Line line(fd, o.memory >= 0 ? o.baud : 0);
    long i = 0;
    bool ok = true;
    if (o.memory >= 0) {
        // Memory mode: the stored samples, at once when asked for.
        bool first = true;
        while (ok && !gStop) {
            if (first && o.delay >= 0) {
                timespec t;
                clock_gettime(CLOCK_MONOTONIC, &t);
                if (!sleepUntil(addSeconds(t, o.delay))) break;
                if (gMemoryRequests) --gMemoryRequests;   // a request during the delay is this one
            } else {
                while (!gMemoryRequests && !gStop) pause();
                if (gStop) break;
                --gMemoryRequests;
            }
            first = false;
            for (long k = 0; k < o.memory && ok && !gStop; ++k) ok = line.write(instrument.sample(k), true);
            if (!pty && o.delay >= 0) break;
        }
    } else {
        timespec next;
        clock_gettime(CLOCK_MONOTONIC, &next);
        while (!gStop && (o.count < 0 || i < o.count)) {
            if (o.silenceAfter < 0 || i < o.silenceAfter) {
                if (!line.write(instrument.sample(i), false)) {
                    ok = false;
                    break;
                }
            }
            ++i;
            next = addSeconds(next, o.interval);
            if (o.count >= 0 && i >= o.count) break;
            if (!sleepUntil(next)) break;
        }
    }
    if (pty) {
        // The pseudo terminal disappears with the simulator: keep it until told to end.
        while (!gStop) pause();
    }
    if (slaveFd >= 0) ::close(slaveFd);
    ::close(fd);
    if (!ok && !gStop) {
        std::fprintf(stderr, "tkv-sim: %s\n",
                     say(QT_TRANSLATE_NOOP("TkvSim", "Schreiben fehlgeschlagen: %1"), std::strerror(errno)).toUtf8().constData());
        return 1;
    }
    return 0;
}
