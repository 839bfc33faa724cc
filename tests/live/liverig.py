"""What the live service's end-to-end tests share: the built tkv-sim and tkv-record started
on loopback and stopped again by their process ids, plain HTTP against the service."""
import http.client
import itertools
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77   # ctest's SKIP_RETURN_CODE
_BEGINN = time.monotonic()
_AUSGABE = threading.Lock()   # one line at a time from the parts that run side by side


def phase(text):
    """One line on the test's output: the seconds since the script began, and what begins."""
    with _AUSGABE:
        print('[%6.2f s] %s' % (time.monotonic() - _BEGINN, text), flush=True)


class Rig:
    def __init__(self, bin_dir, work_dir):
        self.bin = os.path.abspath(bin_dir)
        os.makedirs(work_dir, exist_ok=True)
        self.dir = os.path.abspath(tempfile.mkdtemp(prefix='live-', dir=work_dir))
        self.procs = []
        self._dateien = itertools.count()   # numbers of the value files, also across threads
        self.env = dict(os.environ, XDG_CONFIG_HOME=self.dir, LC_ALL='C.UTF-8')

    def path(self, name):
        return os.path.join(self.dir, name)

    def sim(self, interval, werte=None, kind='TD'):
        """tkv-sim on a new pty; werte: (k1, k2) lines sent in a loop. Returns the pty device."""
        args = [os.path.join(self.bin, 'tkv-sim'), '--kind', kind, '--interval', str(interval)]
        if werte:
            datei = self.path('werte-%d.txt' % next(self._dateien))
            with open(datei, 'w') as f:
                for w in werte:
                    f.write(' '.join(str(x) for x in w) + '\n')
            args += ['--wave', 'file', '--file', datei]
        p = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.env)
        self.procs.append(p)
        dev = p.stdout.readline().decode().strip()
        if not dev.startswith('/dev/'):
            raise RuntimeError('tkv-sim nennt kein Gerät: %r' % dev)
        return dev

    def record(self, dev, reihe, interval, count, extra=(), start='now'):
        """tkv-record on dev; returns (process, port or None). The port is read from its
        first line on stderr when --listen is among extra. The tests wait for the recorder's
        end, so it does not linger after the run unless extra names --listen-linger."""
        if '--listen' in extra and '--listen-linger' not in extra:
            extra = (*extra, '--listen-linger', '0')
        args = [os.path.join(self.bin, 'tkv-record'), '--port', dev, '--type', 'QX9100/9200',
                '--interval', str(interval), '--count', str(count), '--start', start, '--quiet',
                *extra, self.path(reihe)]
        p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=self.env)
        self.procs.append(p)
        port = None
        if '--listen' in extra:
            zeile = _zeile(p.stderr, 10)
            m = re.search(r'Fernanzeige auf http://127\.0\.0\.1:(\d+)/', zeile)
            if not m:
                raise RuntimeError('tkv-record nennt keine Adresse: %r' % zeile)
            port = int(m.group(1))
        return p, port

    def close(self):
        for p in self.procs:
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        if os.environ.get('TKV_KEEP') is None:
            shutil.rmtree(self.dir, ignore_errors=True)


def _zeile(f, timeout):
    ende = time.monotonic() + timeout
    daten = b''
    while time.monotonic() < ende and not daten.endswith(b'\n'):
        r, _, _ = select.select([f], [], [], 0.1)
        if r:
            c = os.read(f.fileno(), 1)
            if not c:
                break
            daten += c
    return daten.decode('utf-8', 'replace')


def frei_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def get(port, pfad, kopf=None, methode='GET', body=None, timeout=5):
    """(status, headers, body) of one request."""
    c = http.client.HTTPConnection('127.0.0.1', port, timeout=timeout)
    try:
        c.request(methode, pfad, body=body, headers=kopf or {})
        a = c.getresponse()
        return a.status, dict(a.getheaders()), a.read()
    finally:
        c.close()


def eingetreten(bedingung, timeout):
    """Whether bedingung() came true within timeout seconds (asked every 50 ms)."""
    ende = time.monotonic() + timeout
    while time.monotonic() < ende:
        try:
            if bedingung():
                return True
        except (OSError, http.client.HTTPException):
            pass
        time.sleep(0.05)
    return False


def warte(bedingung, timeout, text):
    if not eingetreten(bedingung, timeout):
        raise AssertionError('nicht eingetreten: ' + text)


def nebeneinander(*teile):
    """Runs the functions side by side, each in its own thread, and waits for all of them;
    raises what the first of them (in the order given) raised."""
    fehler = [None] * len(teile)

    def lauf(i, teil):
        try:
            teil()
        except BaseException as e:   # noqa: B902 - handed on to the caller
            fehler[i] = e
    faeden = [threading.Thread(target=lauf, args=(i, t), name=t.__name__) for i, t in enumerate(teile)]
    for f in faeden:
        f.start()
    for f in faeden:
        f.join()
    weitere = [e for e in fehler if e is not None]
    for e in weitere[1:]:
        print('auch: %s: %s' % (type(e).__name__, e), flush=True)
    if weitere:
        raise weitere[0]


def hed_ohne_zeit(pfad):
    """The header lines, the start date and time (Tag .. Min) blanked."""
    with open(pfad, 'rb') as f:
        zeilen = f.read().split(b'\n')
    for i in range(31, 36):
        if i < len(zeilen):
            zeilen[i] = b'(Zeit)'
    return zeilen


def lies(pfad):
    with open(pfad, 'rb') as f:
        return f.read()


def pruefe(bedingung, text):
    if not bedingung:
        raise AssertionError(text)


def main(test):
    """Runs test(rig) with argv: BIN_DIR WORK_DIR; prints and returns the exit code."""
    rig = Rig(sys.argv[1], sys.argv[2])
    try:
        test(rig)
        print('OK')
        return 0
    except SkipTest as e:
        print('SKIP:', e)
        return SKIP
    finally:
        rig.close()


class SkipTest(Exception):
    pass
