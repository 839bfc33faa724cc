"""tkv-record --listen with a token under bad requests during a 0.1 s run: every request gets
its answer (401, 405, 431, 404, the 65th connection closed), a client that never reads does
not hold the run up, and the series afterwards is the same as that of a run without
--listen (DAT byte for byte, HED apart from its start time, TIM one line per value).
Without a token, during a 0.25 s run: a foreign Host gets 403; 64 clients that trickle a
request head in, a byte a second, get 408 after the head's 10 s, a real client beside them
its answer soon after, and the run keeps every value. Opening the service to the network
without a token is warned of; a token file every user may read is refused.
The parts run side by side, each with its own instrument and recorder: the wait for the
head's 10 s is the test's length."""
import http.client
import os
import re
import select
import signal
import socket
import subprocess
import sys
import threading
import time

import liverig
from liverig import get, pruefe

WERTE = [(21.5, 30.25)]   # the instrument sends the same pair: both runs record the same values
ANZAHL = 50
TOKEN = 'k3y-Fernanzeige'


def lauf(rig, reihe, extra):
    dev = rig.sim(0.05, WERTE)
    return rig.record(dev, reihe, 0.1, ANZAHL, extra)


def roh(port, daten, lesen=True):
    s = socket.create_connection(('127.0.0.1', port), timeout=5)
    s.sendall(daten)
    if not lesen:
        return s
    antwort = b''
    try:
        while True:
            x = s.recv(65536)
            if not x:
                break
            antwort += x
    except socket.timeout:
        pass
    s.close()
    return antwort


def test(rig):
    def mit_schluessel():
        mit_und_ohne(rig)

    def langsame_koepfe():
        ohne_schluessel(rig)

    def offen():
        offen_und_lesbar(rig)
    liverig.nebeneinander(langsame_koepfe, mit_schluessel, offen)


def mit_und_ohne(rig):
    liverig.phase('Läufe mit und ohne --listen')
    ohne, _ = lauf(rig, 'ohne', ())

    with open(rig.path('token'), 'w') as f:
        f.write(TOKEN + '\n')
    os.chmod(rig.path('token'), 0o640)   # the owner's group may read it, no one else
    mit, port = lauf(rig, 'mit', ('--listen', '0', '--listen-token-file', rig.path('token')))
    auth = {'Authorization': 'Bearer ' + TOKEN}

    # A client of the event stream that never reads, with a small receive buffer.
    taub = socket.socket()
    taub.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 2048)
    taub.connect(('127.0.0.1', port))
    taub.sendall(('GET /api/events?token=%s HTTP/1.1\r\nHost: x\r\n\r\n' % TOKEN).encode())

    faelle = [
        ('ohne Schlüssel', 'GET', '/api/state', {}, 401),
        ('falscher Schlüssel', 'GET', '/api/state', {'Authorization': 'Bearer falsch'}, 401),
        ('falscher Schlüssel in der Adresse', 'GET', '/metrics?token=' + TOKEN + 'x', {}, 401),
        ('POST', 'POST', '/api/state', auth, 405),
        ('PUT', 'PUT', '/', auth, 405),
        ('Datei', 'GET', '/../../etc/passwd', auth, 404),
        ('unbekannt', 'GET', '/admin', auth, 404),
        ('richtig', 'GET', '/api/state', auth, 200),
        ('in der Adresse', 'GET', '/metrics?token=' + TOKEN, {}, 200),
        # With a token the token decides, whatever the Host.
        ('fremder Host ohne Schlüssel', 'GET', '/api/state', {'Host': 'evil.example'}, 401),
        ('fremder Host mit Schlüssel', 'GET', '/api/state', dict(auth, Host='evil.example'), 200),
    ]
    for name, methode, pfad, kopf, status in faelle:
        s, _, inhalt = get(port, pfad, kopf, methode, body=b'x' if methode in ('POST', 'PUT') else None)
        pruefe(s == status, '%s: %d statt %d' % (name, s, status))
        if s != 200:
            pruefe(b'root:' not in inhalt and b'tkv_' not in inhalt and b'{' not in inhalt, name + ': Daten in der Antwort')

    kopf = b'GET /api/state HTTP/1.1\r\nHost: x\r\nX-Fuellung: ' + b'a' * (9 * 1024) + b'\r\n\r\n'
    pruefe(roh(port, kopf).startswith(b'HTTP/1.1 431'), '9 KiB Kopf: kein 431')

    # 100 connections at once: 64 are served (the deaf client is one of them), the rest
    # closed at once.
    alle = [socket.create_connection(('127.0.0.1', port), timeout=5) for _ in range(100)]

    def geschlossen(s):
        """Whether the service closed s (it has sent nothing on it, so readable is its end)."""
        lesbar, _, _ = select.select([s], [], [], 0)
        return bool(lesbar)
    # Every connection is taken or closed before the first request: an answered one that
    # closes frees its place for one not yet taken. (Fewer closed than expected: the count
    # below says it.)
    liverig.eingetreten(lambda: sum(1 for s in alle if geschlossen(s)) >= 37, 20)
    anfrage = ('GET /metrics HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer %s\r\nConnection: close\r\n\r\n' % TOKEN).encode()
    bedient = zu = 0
    for s in alle:
        try:
            s.sendall(anfrage)
            a = s.recv(12)
        except OSError:
            a = b''
        if a.startswith(b'HTTP/1.1 200'):
            bedient += 1
        elif a == b'':
            zu += 1
        s.close()
    pruefe(bedient == 63 and zu == 37, '100 Verbindungen: %d bedient, %d geschlossen' % (bedient, zu))

    pruefe(ohne.wait(30) == 0, 'Lauf ohne --listen endet nicht mit 0')
    pruefe(mit.wait(30) == 0, 'Lauf mit --listen endet nicht mit 0')
    taub.close()

    for ext in ('DAT',):
        pruefe(liverig.lies(rig.path('ohne.' + ext)) == liverig.lies(rig.path('mit.' + ext)), ext + ' verschieden')
    pruefe(liverig.hed_ohne_zeit(rig.path('ohne.HED')) == liverig.hed_ohne_zeit(rig.path('mit.HED')), 'HED verschieden')
    tim_ohne = liverig.lies(rig.path('ohne.TIM')).split(b'\r\n')
    tim_mit = liverig.lies(rig.path('mit.TIM')).split(b'\r\n')
    pruefe(len(tim_ohne) == len(tim_mit) == ANZAHL + 2, 'TIM: %d / %d Zeilen' % (len(tim_ohne), len(tim_mit)))
    dat = liverig.lies(rig.path('mit.DAT'))
    pruefe(dat.count(b'\r\n') == 2 * (ANZAHL + 1), 'DAT: %d Zeilen' % dat.count(b'\r\n'))
    liverig.phase('Läufe mit und ohne --listen: gleich')


TRICKLER = 64
LANGSAM_ANZAHL = 40     # a 0.25 s run of 41 values, about as long as the head's 10 s
NACHLAUF = 600          # the service stays after the run until the test is done with it


def ohne_schluessel(rig):
    liverig.phase('ohne Schlüssel: Lauf, fremder Host, langsame Köpfe')
    dev = rig.sim(0.1, WERTE)
    lauf_, port = rig.record(dev, 'langsam', 0.25, LANGSAM_ANZAHL,
                             ('--listen', '0', '--listen-linger', str(NACHLAUF)))
    for host, status in (('evil.example', 403), ('evil.example:%d' % port, 403), ('localhost:%d' % port, 200),
                         ('127.0.0.1:%d' % port, 200), ('[::1]:%d' % port, 200)):
        s, _, inhalt = get(port, '/api/state', {'Host': host})
        pruefe(s == status, 'Host %s ohne Schlüssel: %d statt %d' % (host, s, status))
        if s == 403:
            pruefe(b'{' not in inhalt, 'Host %s: Daten in der Antwort' % host)

    # 64 clients take every place and send their head a byte a second, never ending it.
    kopf = b'GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Langsam: ' + b'a' * 100
    langsam = []
    for _ in range(TRICKLER):
        t = socket.create_connection(('127.0.0.1', port), timeout=5)
        t.sendall(kopf[:1])
        langsam.append(t)
    beginn = time.monotonic()
    antworten = [b''] * TRICKLER
    ende = [None] * TRICKLER
    stop = threading.Event()

    def lesen(k, t):
        """What the server sent to trickler k; notes when it closed."""
        try:
            while True:
                x = t.recv(4096)
                if not x:
                    ende[k] = time.monotonic() - beginn
                    return
                antworten[k] += x
        except BlockingIOError:
            pass
        except OSError:
            ende[k] = time.monotonic() - beginn

    def tropfen():
        for t in langsam:
            t.setblocking(False)
        # Half a second off the head's clock: an answer is read before the next byte goes.
        warten = 0.5
        for i in range(1, len(kopf)):
            if stop.wait(warten):
                return
            warten = 1.0
            for k, t in enumerate(langsam):
                if ende[k] is None:
                    lesen(k, t)
                if ende[k] is None:
                    try:
                        t.send(kopf[i:i + 1])
                    except OSError:
                        pass
            if all(e is not None for e in ende):
                return

    faden = threading.Thread(target=tropfen)
    faden.start()
    # A real client beside them, asking again when its connection is closed at once.
    versuche = 0
    antwortzeit = None
    while time.monotonic() - beginn < 30:
        versuche += 1
        try:
            s, _, inhalt = get(port, '/metrics', {'Connection': 'close'}, timeout=15)
            if s == 200 and b'tkv_run_values' in inhalt:
                antwortzeit = time.monotonic() - beginn
                break
        except (OSError, http.client.HTTPException):
            pass
        time.sleep(0.2)
    faden.join(20)
    stop.set()
    pruefe(versuche > 1, 'der erste Versuch kam durch: die 64 Plätze waren nicht belegt')
    pruefe(antwortzeit is not None and antwortzeit < 13,
           'echter Client neben %d langsamen: %s s' % (TRICKLER, antwortzeit))
    abgewiesen = sum(1 for a in antworten if a.startswith(b'HTTP/1.1 408 '))
    zeiten = sorted(e for e in ende if e is not None)
    pruefe(abgewiesen == TRICKLER, 'langsame Köpfe mit 408: %d von %d' % (abgewiesen, TRICKLER))
    pruefe(zeiten[0] >= 9.5, 'ein langsamer Kopf endete nach %.1f s, vor der Frist' % zeiten[0])
    for t in langsam:
        t.close()
    liverig.phase('langsame Köpfe: 408')
    # The run ends by its count (on a busy machine perhaps after the slow heads); the
    # service lingers on, and SIGTERM ends it with the run's exit code.
    liverig.warte(lambda: b'"end_reason":"count_reached"' in get(port, '/api/state')[2], 60, 'langsamer Lauf endet')
    lauf_.send_signal(signal.SIGTERM)
    pruefe(lauf_.wait(30) == 0, 'langsamer Lauf endet nicht mit 0')
    dat = liverig.lies(rig.path('langsam.DAT'))
    tim = liverig.lies(rig.path('langsam.TIM')).split(b'\r\n')
    werte = dat.count(b'\r\n') // 2
    pruefe(werte == LANGSAM_ANZAHL + 1 and len(tim) == LANGSAM_ANZAHL + 2, 'langsamer Lauf: %d Werte, %d TIM-Zeilen' % (werte, len(tim)))
    print('64 langsame Köpfe: 408 nach %.1f bis %.1f s; echter Client nach %.1f s (%d Versuche); '
          'Lauf: %d von %d Werten' % (zeiten[0], zeiten[-1], antwortzeit, versuche, werte, LANGSAM_ANZAHL + 1))


def offen_und_lesbar(rig):
    liverig.phase('offen ohne Schlüssel, lesbarer Schlüssel')
    prog = os.path.join(rig.bin, 'tkv-record')

    # Every address, no token: served on loopback, and warned of.
    dev = rig.sim(0.05, WERTE)
    p = subprocess.Popen([prog, '--port', dev, '--type', 'QX9100/9200', '--interval', '0.1', '--count', '30',
                          '--start', 'now', '--quiet', '--listen', '0.0.0.0:0', '--listen-linger', '0', rig.path('offen')],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=rig.env)
    rig.procs.append(p)
    zeile = liverig._zeile(p.stderr, 10)
    m = re.search(r'Fernanzeige auf http://0\.0\.0\.0:(\d+)/', zeile)
    pruefe(m is not None, '0.0.0.0: keine Adresse: %r' % zeile)
    warnung = liverig._zeile(p.stderr, 10)
    pruefe(warnung.startswith('tkv-record: Warnung: Die Fernanzeige auf 0.0.0.0:%s ist ohne Schlüssel aus dem Netz '
                              'erreichbar' % m.group(1)), '0.0.0.0 ohne Schlüssel: keine Warnung: %r' % warnung)
    port = int(m.group(1))
    pruefe(get(port, '/api/state')[0] == 200, '0.0.0.0: 127.0.0.1 nicht bedient')
    pruefe(get(port, '/api/state', {'Host': 'evil.example'})[0] == 403, '0.0.0.0: fremder Host bedient')
    pruefe(p.wait(30) == 0, '0.0.0.0: Lauf endet nicht mit 0')

    # A token file every user may read: refused before the port or the series is touched.
    with open(rig.path('offen-token'), 'w') as f:
        f.write(TOKEN + '\n')
    os.chmod(rig.path('offen-token'), 0o644)
    p = subprocess.run([prog, '--port', '/dev/null', '--type', 'QX9100/9200', '--interval', '1', '--count', '3',
                        '--listen', '0', '--listen-token-file', rig.path('offen-token'), rig.path('lesbar')],
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=rig.env, timeout=30)
    fehler = p.stderr.decode()
    pruefe(p.returncode == 2, '0644: Rückgabewert %d' % p.returncode)
    pruefe('darf jeder Benutzer dieses Rechners lesen' in fehler and 'chmod o-r "%s"' % rig.path('offen-token') in fehler,
           '0644: %r' % fehler)
    pruefe(not os.path.exists(rig.path('lesbar.HED')), '0644: Messreihe angelegt')
    liverig.phase('offen ohne Schlüssel, lesbarer Schlüssel: fertig')


if __name__ == '__main__':
    sys.exit(liverig.main(test))
