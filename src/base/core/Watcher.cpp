#include "base/core/Watcher.h"

#include <QtGlobal>

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace {
// The readable name of a watcher's class (the mangled one when it cannot be demangled).
QByteArray typeName(const Watcher& b) {
    const char* mangled = typeid(b).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QByteArray name(status == 0 && readable ? readable : mangled);
    std::free(readable);
    return name;
}
}  // namespace

void WatcherList::watcherThrew(Watcher* b, const char* what) {
    if (std::find(reported_.begin(), reported_.end(), b) != reported_.end()) return;
    reported_.push_back(b);
    const QByteArray name = typeName(*b);
    if (what)
        qWarning("Beobachter %s hat eine Ausnahme geworfen: %s (weitere werden nicht gemeldet)", name.constData(), what);
    else
        qWarning("Beobachter %s hat eine Ausnahme geworfen (weitere werden nicht gemeldet)", name.constData());
}
