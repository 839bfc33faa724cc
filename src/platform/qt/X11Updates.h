#pragma once
// The main window's screen updates are small and frequent: a reading six times a second,
// one segment of the curve and a few fields each second. Over X11 Qt puts every update
// through a shared-memory segment by default and, before the next paint, waits for the X
// server to be done with it; for updates this small a plain image request costs the
// program less CPU (measured with bench_receive_cpu --xcb). A user's own setting of
// QT_XCB_NO_MITSHM is kept. Called before the QApplication is created.
//
// On Wayland (Qt's Wayland platform asked for, or a Wayland session that names no other
// platform) there is no X server to spare: nothing is set, and the programs TKV starts do
// not inherit an X11 setting either.

#include <QtGlobal>

inline bool WaylandPlatform() {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty()) return chosen.startsWith("wayland");
    return qgetenv("XDG_SESSION_TYPE") == "wayland";
}

inline void SmallScreenUpdates() {
    if (WaylandPlatform()) return;
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}
