"""The instrument falls silent while tkv-record waits for its start time (no run is going):
after the recorder's limit of 10 s the live service says so as it does during a run -
the readings are "(kein)", the temperature series leave /metrics and the instrument counts
as not connected - and the recorder's line says it once; when the instrument sends again,
all of it comes back and the line says that once."""
import datetime
import json
import signal
import time

import liverig
from liverig import get, pruefe


def zustand(port):
    return json.loads(get(port, '/api/state')[2])


def metriken(port):
    return get(port, '/metrics')[2].decode()


def test(rig):
    dev = rig.sim(0.2, [(21.5, 30.25)])
    sim = rig.procs[-1]
    # A start time far enough ahead that the run never begins during the test.
    start = (datetime.datetime.now() + datetime.timedelta(hours=2)).strftime('%Y-%m-%dT%H:%M')
    rec, port = rig.record(dev, 'still', 1, 10, ('--listen', '0'), start=start)
    liverig.warte(lambda: zustand(port)['channels'][0]['text'] != '(kein)', 10, 'erste Ablesung')
    z = zustand(port)
    pruefe(z['run']['state'] == 'waiting_for_start_time', 'Lauf: %s' % z['run'])
    pruefe(z['connected'], 'verbunden: %s' % z)
    m = metriken(port)
    pruefe('tkv_temperature_celsius{channel="1"} 21.5\n' in m, m)
    pruefe('\ntkv_instrument_connected 1\n' in m, m)

    sim.send_signal(signal.SIGSTOP)   # the pty stays open, nothing comes
    still_seit = time.monotonic()
    liverig.warte(lambda: not zustand(port)['connected'], 14, 'Gerät als stumm gemeldet')
    gemeldet_nach = time.monotonic() - still_seit
    pruefe(gemeldet_nach > 8, 'stumm schon nach %.1f s' % gemeldet_nach)
    z = zustand(port)
    pruefe([k['text'] for k in z['channels']] == ['(kein)', '(kein)'], 'Kanäle: %s' % z['channels'])
    pruefe(all(k['value'] is None for k in z['channels']), 'Werte: %s' % z['channels'])
    m = metriken(port)
    pruefe('tkv_temperature_celsius{' not in m, m)
    pruefe('\ntkv_instrument_connected 0\n' in m, m)
    pruefe('tkv_reading_age_seconds{channel="1"}' in m, m)   # how old the last reading is

    sim.send_signal(signal.SIGCONT)
    liverig.warte(lambda: zustand(port)['connected'], 5, 'Gerät sendet wieder')
    liverig.warte(lambda: 'tkv_temperature_celsius{channel="1"} 21.5\n' in metriken(port), 5, 'Temperatur zurück')

    rec.send_signal(signal.SIGTERM)
    _, fehler = rec.communicate(timeout=10)
    zeilen = fehler.decode()
    pruefe(zeilen.count('Messgerät sendet nicht seit') == 1, zeilen)
    pruefe(zeilen.count('Messgerät sendet wieder') == 1, zeilen)
    pruefe(zeilen.index('sendet nicht seit') < zeilen.index('sendet wieder'), zeilen)


if __name__ == '__main__':
    raise SystemExit(liverig.main(test))
