#pragma once
// What the simulated instrument says: the values of its waves and the text of its records.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace sim {

enum class Wave { Ramp, Sine, File };

struct WaveSpec {
    Wave wave = Wave::Ramp;
    double base = 20.0;        // centre of ramp and sine, degrees Celsius
    double amplitude = 10.0;   // half the swing
    int period = 60;           // samples per ramp or sine period
    double noise = 0.0;        // uniform noise of +- this amplitude
    std::vector<std::vector<double>> list;   // rows of the --file list: one value, or one per channel
};

// Value of channel ch (0 or 1) at sample i, in degrees Celsius, before the noise.
double waveValue(const WaveSpec& w, long i, int ch);

// Reads a value list: one row per line, one or two numbers per row ("." decimal point);
// blank lines and lines starting with "#" are skipped. False with a reason on failure.
bool readValueList(const std::string& path, std::vector<std::vector<double>>& rows, std::string& why);

// The value field: 5 characters (" 23.4", "-12.5", "123.4"), or 6 when the value has four
// places before the point or three and a sign ("1023.5", "-123.4"). Values are kept
// between -999.9 and 9999.9.
std::string valueField(double value);

// One record: "T" + kind ("EM", "E1", "E2", "D1", "D2") + value field + " " + unit letter + line end.
std::string record(const std::string& kind, double value, bool fahrenheit, bool lfOnly);

double toFahrenheit(double celsius);

}  // namespace sim
