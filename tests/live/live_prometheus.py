"""A real Prometheus scrapes /metrics of a tkv-record run on loopback: what its query API
returns matches the series files (tkv_run_values and the value recorded under that number,
the reading of channel 1); promtool accepts the exposition; /api/values.csv mid-run is
the beginning of the CSV the export writes for the finished series."""
import json
import os
import shutil
import signal
import subprocess
import sys
import urllib.parse
import urllib.request

import liverig
from liverig import get, pruefe

K1 = 21.5   # channel 1 sends this all the time; channel 2 a ramp


def abfrage(prom, ausdruck):
    url = 'http://127.0.0.1:%d/api/v1/query?query=%s' % (prom, urllib.parse.quote(ausdruck))
    with urllib.request.urlopen(url, timeout=5) as a:
        d = json.load(a)
    pruefe(d['status'] == 'success', 'Abfrage %s: %s' % (ausdruck, d))
    return d['data']['result']


def test(rig):
    prometheus, promtool = shutil.which('prometheus'), shutil.which('promtool')
    if not prometheus or not promtool:
        raise liverig.SkipTest('prometheus fehlt (scripts/setup installiert es)')
    port, prom = liverig.frei_port(), liverig.frei_port()
    with open(rig.path('prometheus.yml'), 'w') as f:
        # As often as Prometheus scrapes in a short run: a sample every 100 ms.
        f.write('global:\n  scrape_interval: 100ms\n  scrape_timeout: 100ms\n'
                'scrape_configs:\n  - job_name: tkv\n    static_configs:\n'
                '      - targets: ["127.0.0.1:%d"]\n' % port)
    p = subprocess.Popen([prometheus, '--config.file=' + rig.path('prometheus.yml'),
                          '--storage.tsdb.path=' + rig.path('tsdb'), '--web.listen-address=127.0.0.1:%d' % prom,
                          '--log.level=warn'], stdout=subprocess.DEVNULL, stderr=open(rig.path('prometheus.log'), 'w'), cwd=rig.dir)
    rig.procs.append(p)
    liverig.warte(lambda: urllib.request.urlopen('http://127.0.0.1:%d/-/ready' % prom, timeout=1).status == 200,
                  30, 'Prometheus bereit')

    # Prometheus takes its targets from its discovery some seconds after it is ready; the
    # run begins once it scrapes (the target down until the recorder listens).
    def zieht():
        with urllib.request.urlopen('http://127.0.0.1:%d/api/v1/targets' % prom, timeout=5) as a:
            return any(z['scrapeUrl'].startswith('http://127.0.0.1:%d/' % port) and not z['lastScrape'].startswith('0001-')
                       for z in json.load(a)['data']['activeTargets'])
    liverig.warte(zieht, 60, 'Prometheus fragt das Ziel ab')
    liverig.phase('Prometheus fragt ab')

    werte = [(K1, 30 + 0.5 * i) for i in range(100)]
    dev = rig.sim(0.05, werte)
    # A run of 3 s: some 30 scrapes. The service lingers after it, so what is asked of it
    # is answered however slowly the test comes to it; SIGTERM ends it.
    rec, _ = rig.record(dev, 'ofen2', 0.1, 30, ('--listen', '127.0.0.1:%d' % port, '--listen-linger', '600'))
    liverig.warte(lambda: get(port, '/api/state')[0] == 200, 5, 'Dienst antwortet')
    _, kopf, text = get(port, '/metrics')
    pruefe(kopf['Content-Type'].startswith('text/plain; version=0.0.4'), kopf['Content-Type'])
    c = subprocess.run([promtool, 'check', 'metrics'], input=text, capture_output=True)
    pruefe(c.returncode == 0, 'promtool: %s %s' % (c.stdout, c.stderr))
    # The CSV mid-run is the beginning of what the export writes for the finished series.
    liverig.warte(lambda: get(port, '/api/values.csv')[2].count(b'\r\n') > 5, 10, 'Werte in der CSV')
    csv_lauf = get(port, '/api/values.csv')[2]
    liverig.phase('CSV im Lauf')
    liverig.warte(lambda: b'"end_reason":"count_reached"' in get(port, '/api/state')[2], 30, 'Lauf endet')
    rec.send_signal(signal.SIGTERM)
    pruefe(rec.wait(30) == 0, 'tkv-record endet nicht mit 0')
    liverig.phase('Lauf beendet')
    os.makedirs(rig.path('csv'))
    konvertiert = subprocess.run([os.path.join(rig.bin, 'tkv-convert'), '--out', rig.path('csv'), rig.path('ofen2')],
                                 capture_output=True, env=rig.env)
    pruefe(konvertiert.returncode == 0, 'tkv-convert: %s' % konvertiert.stderr)
    csv_datei = liverig.lies(rig.path('csv/ofen2.csv'))
    pruefe(csv_datei.startswith(csv_lauf) and len(csv_lauf) > 200,
           'CSV des Laufs ist nicht der Anfang der exportierten:\n%r\n%r' % (csv_lauf[:300], csv_datei[:300]))

    # The raw samples of the run, each scrape with its time stamp.
    def proben(ausdruck):
        r = abfrage(prom, ausdruck + '[5m]')
        pruefe(len(r) == 1, '%s: %s' % (ausdruck, r))
        return {round(float(t), 3): float(v) for t, v in r[0]['values']}

    anzahl = proben('tkv_run_values')
    kanal2 = proben('tkv_run_value_celsius{channel="2"}')
    temperatur = proben('tkv_temperature_celsius{channel="1"}')
    dat = liverig.lies(rig.path('ofen2.DAT')).decode().split('\r\n')
    k2 = [float(z.split(',')[1]) for z in dat if z.startswith('1,')]
    pruefe(len(anzahl) >= 5, 'nur %d Abfragen' % len(anzahl))
    verglichen = 0
    for t, n in anzahl.items():
        if n >= 1 and t in kanal2:
            pruefe(kanal2[t] == k2[int(n) - 1], 'Wert %d: %s statt %s' % (n, kanal2[t], k2[int(n) - 1]))
            verglichen += 1
    pruefe(verglichen >= 3, 'nur %d Werte verglichen' % verglichen)
    pruefe(max(anzahl.values()) <= len(k2), 'mehr Werte als in der Datei')
    pruefe(temperatur and all(v == K1 for v in temperatur.values()), 'Kanal 1: %s' % temperatur)
    k1 = [float(z.split(',')[1]) for z in dat if z.startswith('0,')]
    pruefe(set(k1) == {K1}, 'DAT Kanal 1: %s' % set(k1))


if __name__ == '__main__':
    sys.exit(liverig.main(test))
