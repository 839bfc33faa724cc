#!/usr/bin/env python3
"""Walks the accessibility tree of the composed main window over AT-SPI, as a screen
reader does, and checks that every value the window shows can be read there: the child
program prints "<what>\t<value>" per shown value; some accessible object announced as
<what> (its name or description) must give <value> as its name or its text.

Run under an X server and a D-Bus session bus with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1:
    dbus-run-session -- xvfb-run -a python3 a11y_walk.py <a11y_child>
"""
import os
import subprocess
import sys
import time

import pyatspi


def walk(node, out, depth=0):
    if node is None or depth > 60:
        return
    try:
        name = node.name or ""
        desc = node.description or ""
        text = ""
        try:
            t = node.queryText()
            text = t.getText(0, -1)
        except NotImplementedError:
            pass
        out.append((node.getRoleName(), name.strip(), desc.strip(), text.strip()))
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), out, depth + 1)
    except Exception as e:  # a node that went away while walking
        out.append(("error", str(e), "", ""))


def main():
    child = sys.argv[1]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    proc = subprocess.Popen([child], stdout=subprocess.PIPE, text=True, env=env)
    try:
        shown = []
        for line in proc.stdout:
            line = line.rstrip("\n")
            if line == "READY":
                break
            what, _, value = line.partition("\t")
            shown.append((what, value))
        if not shown:
            print("the child showed nothing (exit %s)" % proc.poll())
            return 1
        app = None
        deadline = time.time() + 20
        while app is None and time.time() < deadline:
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                a = desktop.getChildAtIndex(i)
                if a is not None and a.get_process_id() == proc.pid:
                    app = a
            if app is None:
                time.sleep(0.2)
        if app is None:
            print("the program did not appear on the accessibility bus")
            return 1
        nodes = []
        walk(app, nodes)
        missing = []
        for what, value in shown:
            if not what or not value:
                missing.append("%r: %r (nothing to announce it by, or no value)" % (what, value))
                continue
            ok = any((n == what or d == what) and (n == value or t == value) for _, n, d, t in nodes)
            print("%-22s %-32s %s" % (what, value, "ok" if ok else "NOT READABLE"))
            if not ok:
                missing.append("%s: %s" % (what, value))
        print("%d values shown, %d accessible objects walked" % (len(shown), len(nodes)))
        if missing:
            print("not readable over AT-SPI:\n  " + "\n  ".join(missing))
            return 1
        return 0
    finally:
        proc.kill()
        proc.wait()


if __name__ == "__main__":
    sys.exit(main())
