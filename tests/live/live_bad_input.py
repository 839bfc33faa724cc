"""tkv-record --listen with a token under bad requests during a 0.1 s run: every request gets
its answer (401, 405, 431, 404, the 65th connection closed), a client that never reads does
not hold the run up, and the series afterwards is the same as that of a run without
--listen (DAT byte for byte, HED apart from its start time, TIM one line per value)."""
import socket
import sys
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
    ohne, _ = lauf(rig, 'ohne', ())
    pruefe(ohne.wait(30) == 0, 'Lauf ohne --listen endet nicht mit 0')

    with open(rig.path('token'), 'w') as f:
        f.write(TOKEN + '\n')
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
    time.sleep(0.3)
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


if __name__ == '__main__':
    sys.exit(liverig.main(test))
