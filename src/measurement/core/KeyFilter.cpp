#include "measurement/core/KeyFilter.h"

namespace {
bool isDigit(int key) { return key >= '0' && key <= '9'; }
}  // namespace

int FilterZiffer(int key) {
    if (isDigit(key) || key == KeyBackspace || key == KeyEnter) return key;
    return 0;
}

int FilterZahl(int key) {
    if (key == ',') return '.';
    if (key == '-' || key == '.') return key;
    return FilterZiffer(key);
}

int FilterInterval(int key) {
    if (key == '.') return key;
    return FilterZiffer(key);
}
