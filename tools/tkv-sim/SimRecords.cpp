#include "SimRecords.h"

#include "app/core/UiLanguage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
// The simulator's messages in the language of the locale (it has no application object).
QString text(const char* source) { return UiText("TkvSim", source); }
}  // namespace

namespace sim {

double waveValue(const WaveSpec& w, long i, int ch) {
    const int period = w.period > 1 ? w.period : 2;
    switch (w.wave) {
    case Wave::Ramp: {
        // Channel 2 runs a quarter period behind channel 1.
        const long k = (i + long(ch) * (period / 4)) % period;
        return w.base - w.amplitude + 2.0 * w.amplitude * double(k) / double(period - 1);
    }
    case Wave::Sine:
        return w.base + w.amplitude * std::sin(2.0 * M_PI * (double(i) / period + ch * 0.25));
    case Wave::File: {
        if (w.list.empty()) return 0.0;
        const auto& row = w.list[size_t(i) % w.list.size()];
        return row.size() > size_t(ch) ? row[size_t(ch)] : row[0];
    }
    }
    return 0.0;
}

bool readValueList(const std::string& path, std::vector<std::vector<double>>& rows, std::string& why) {
    std::ifstream in(path);
    if (!in) {
        why = text(QT_TRANSLATE_NOOP("TkvSim", "%1 lässt sich nicht öffnen")).arg(QString::fromStdString(path)).toStdString();
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        std::vector<double> row;
        double v;
        while (row.size() < 2 && fields >> v) row.push_back(v);
        if (row.empty()) {
            why = text(QT_TRANSLATE_NOOP("TkvSim", "%1:%2: keine Zahl")).arg(QString::fromStdString(path)).arg(n).toStdString();
            return false;
        }
        rows.push_back(row);
    }
    if (rows.empty()) {
        why = text(QT_TRANSLATE_NOOP("TkvSim", "%1: keine Werte")).arg(QString::fromStdString(path)).toStdString();
        return false;
    }
    return true;
}

std::string valueField(double value) {
    if (!(value == value)) value = 0;   // NaN
    if (value < -999.9) value = -999.9;
    if (value > 9999.9) value = 9999.9;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    std::string s = buf;
    if (s == "-0.0") s = "0.0";
    if (s.size() < 5) s.insert(0, 5 - s.size(), ' ');
    return s;
}

std::string record(const std::string& kind, double value, bool fahrenheit, bool lfOnly) {
    std::string r = "T" + kind + valueField(value) + " " + (fahrenheit ? "F" : "C");
    r += lfOnly ? "\n" : "\r\n";
    return r;
}

double toFahrenheit(double celsius) { return celsius * 9.0 / 5.0 + 32.0; }

}  // namespace sim
