#pragma once
// "--xcb" as the first argument: the benchmark runs on a real X server instead of
// offscreen. Without a display it starts itself again under xvfb-run (1920x1080).
// Call before the QApplication exists.

#include <QByteArray>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace bench {
inline void xcbIfWanted(int& argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--xcb") != 0) return;
    for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
    --argc;
    argv[argc] = nullptr;
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (std::getenv("DISPLAY")) return;
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                               const_cast<char*>("-screen 0 1920x1080x24")};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());   // returns only when xvfb-run is missing
}
}  // namespace bench
