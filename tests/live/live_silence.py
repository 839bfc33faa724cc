"""The instrument falls silent while tkv-record waits for its start time (no run is going):
after the recorder's limit of 10 s the live service says so as it does during a run -
the readings are "(kein)", the temperature series leave /metrics and the instrument counts
as not connected - and the recorder's line says it once; when the instrument sends again,
all of it comes back and the line says that once. Where headless Chromium is installed the
page is watched too: both channels' readings show before any run, then "(kein)". The
browser starts beside the recorder's first reading; the 10 s of silence are the test's length."""
import datetime
import json
import re
import signal
import time

import liverig
from live_browser import browser, stabil
from liverig import get, pruefe


def zustand(port):
    return json.loads(get(port, '/api/state')[2])


def metriken(port):
    return get(port, '/metrics')[2].decode()


class Seite:
    """The live page in headless Chromium, or nothing where it is not installed."""

    def __init__(self, rig, port):
        self.b = None
        try:
            self.b = browser(1024, rig.path('profil'))
        except liverig.SkipTest as e:
            print('ohne Browser:', e)
            return
        self.b.get('http://127.0.0.1:%d/' % port)

    def text(self, i):
        return stabil(lambda: self.b.find_element('id', i).text)

    def zeigt(self, i):
        return stabil(lambda: self.b.find_element('id', i).is_displayed())

    def schliessen(self):
        if self.b:
            self.b.quit()


def test(rig):
    dev = rig.sim(0.2, [(21.5, 30.25)])
    sim = rig.procs[-1]
    # A start time far enough ahead that the run never begins during the test.
    start = (datetime.datetime.now() + datetime.timedelta(hours=2)).strftime('%Y-%m-%dT%H:%M')
    rec, port = rig.record(dev, 'still', 1, 10, ('--listen', '0'), start=start)
    seiten = []

    def browser():
        seiten.append(Seite(rig, port))

    def erste_ablesung():
        liverig.warte(lambda: zustand(port)['channels'][0]['text'] != '(kein)', 20, 'erste Ablesung')
        z = zustand(port)
        pruefe(z['run']['state'] == 'waiting_for_start_time', 'Lauf: %s' % z['run'])
        pruefe(z['connected'], 'verbunden: %s' % z)
        m = metriken(port)
        pruefe('tkv_temperature_celsius{channel="1"} 21.5\n' in m, m)
        pruefe('\ntkv_instrument_connected 1\n' in m, m)
    try:
        liverig.nebeneinander(erste_ablesung, browser)
        liverig.phase('erste Ablesung, Browser bereit')
        seiteStill(rig, port, sim, seiten[0])
    finally:
        for seite in seiten:
            seite.schliessen()

    rec.send_signal(signal.SIGTERM)
    _, fehler = rec.communicate(timeout=10)
    zeilen = fehler.decode()
    pruefe(zeilen.count('Messgerät sendet nicht seit') == 1, zeilen)
    pruefe(zeilen.count('Messgerät sendet wieder') == 1, zeilen)
    pruefe(zeilen.index('sendet nicht seit') < zeilen.index('sendet wieder'), zeilen)


def seiteStill(rig, port, sim, seite):
    if seite.b:
        # Both channels of the instrument before any run, with their readings.
        liverig.warte(lambda: seite.text('wert2').startswith('30.'), 20, 'Kanal 2 auf der Seite')
        pruefe(seite.zeigt('kanal2') and seite.text('wert1').startswith('21.5'), seite.text('wert1'))
        pruefe(seite.text('geraetStatus') == '(sendet)', seite.text('geraetStatus'))

    sim.send_signal(signal.SIGSTOP)   # the pty stays open, nothing comes
    still_seit = time.monotonic()
    liverig.warte(lambda: not zustand(port)['connected'], 14, 'Gerät als stumm gemeldet')
    gemeldet_nach = time.monotonic() - still_seit
    liverig.phase('stumm gemeldet nach %.1f s' % gemeldet_nach)
    z = zustand(port)
    pruefe([k['text'] for k in z['channels']] == ['(kein)', '(kein)'], 'Kanäle: %s' % z['channels'])
    pruefe(all(k['value'] is None for k in z['channels']), 'Werte: %s' % z['channels'])
    m = metriken(port)
    # Silent means 10 s without a reading, counted from the last reading the recorder took
    # (on a starved machine that may lie before the stop signal).
    alter = float(re.search(r'\ntkv_reading_age_seconds\{channel="1"\} ([0-9.e+]+)\n', m).group(1))
    pruefe(alter >= 9.5, 'stumm nach %.1f s ohne Ablesung (%.1f s nach dem Anhalten)' % (alter, gemeldet_nach))
    pruefe('tkv_temperature_celsius{' not in m, m)
    pruefe('\ntkv_instrument_connected 0\n' in m, m)
    pruefe('tkv_reading_age_seconds{channel="1"}' in m, m)   # how old the last reading is
    if seite.b:
        liverig.warte(lambda: seite.text('wert1') == '(kein)' and seite.text('wert2') == '(kein)', 20,
                      '"(kein)" auf der Seite')
        pruefe(seite.text('geraetStatus') == '(sendet nicht)', seite.text('geraetStatus'))

    sim.send_signal(signal.SIGCONT)
    liverig.warte(lambda: zustand(port)['connected'], 20, 'Gerät sendet wieder')
    liverig.warte(lambda: 'tkv_temperature_celsius{channel="1"} 21.5\n' in metriken(port), 20, 'Temperatur zurück')
    if seite.b:
        liverig.warte(lambda: seite.text('wert1').startswith('21.5'), 20, 'Ablesung auf der Seite zurück')


if __name__ == '__main__':
    raise SystemExit(liverig.main(test))
