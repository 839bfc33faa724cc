"""tkv-record --listen shows the ended run on: after its last value the final count,
tkv_run_active 0 and the end reason are readable while the recorder waits; SIGTERM and
SIGINT end that wait at once with the run's exit code; --listen-linger 0, and a recorder
without --listen, end as soon as the run has. The four recorders run side by side, each on
its own instrument."""
import re
import signal
import sys

import liverig
from liverig import get, pruefe

LANG = 600   # a linger no test waits for: an end within WARTE seconds was not the linger's
WARTE = 30


def metriken(port):
    text = get(port, '/metrics')[2].decode()
    return {m.group(1): float(m.group(2)) for m in re.finditer(r'^(\S+) (\S+)$', text, re.M)}


def werte_im_dat(rig, reihe):
    return sum(1 for z in liverig.lies(rig.path(reihe + '.DAT')).split(b'\r\n') if z.startswith(b'0,'))


def nachlauf(rig, n, sig):
    """A lingering service shows the run's end until sig ends it."""
    dev = rig.sim(0.05)
    reihe = 'nach%d' % n
    rec, port = rig.record(dev, reihe, 0.1, 6, ('--listen', '0', '--listen-linger', str(LANG)))
    liverig.warte(lambda: get(port, '/api/state')[0] == 200, 10, 'Dienst antwortet')
    liverig.warte(lambda: b'"end_reason":"count_reached"' in get(port, '/api/state')[2], WARTE, 'Lauf endet')
    m = metriken(port)
    # --count 6 takes seven values, as the program's runs do: all of them on disk and shown.
    pruefe(werte_im_dat(rig, reihe) == 7, 'DAT: %d Werte' % werte_im_dat(rig, reihe))
    pruefe(m.get('tkv_run_values') == 7, 'tkv_run_values: %s' % m.get('tkv_run_values'))
    pruefe(m.get('tkv_run_values_planned') == 7, 'geplant: %s' % m.get('tkv_run_values_planned'))
    pruefe(m.get('tkv_run_active') == 0, 'tkv_run_active: %s' % m.get('tkv_run_active'))
    pruefe(m.get('tkv_run_end_reason{reason="count_reached"}') == 1, 'Grund: %s' % m)
    pruefe(m.get('tkv_run_end_reason{reason="stopped"}') == 0, 'Grund stopped: %s' % m)
    # Still there after the run's end: what was just read came from the lingering service.
    pruefe(rec.poll() is None, 'tkv-record endete ohne Nachlauf (%s)' % rec.poll())
    rec.send_signal(sig)
    pruefe(rec.wait(WARTE) == 0, 'Rückgabewert nach %s: %s' % (sig.name, rec.returncode))
    fehler = rec.stderr.read().decode()
    pruefe('Fernanzeige zeigt das Ende noch %d s' % LANG in fehler, fehler)
    liverig.phase('Nachlauf bis %s: fertig' % sig.name)


def test(rig):
    def nach_sigterm():
        nachlauf(rig, 0, signal.SIGTERM)

    def nach_sigint():
        nachlauf(rig, 1, signal.SIGINT)

    def ohne_nachlauf():
        # No linger: the recorder ends with its run.
        rec, _ = rig.record(rig.sim(0.05), 'ohne', 0.1, 3, ('--listen', '0', '--listen-linger', '0'))
        pruefe(rec.wait(WARTE) == 0, 'Rückgabewert: %s' % rec.returncode)
        pruefe('zeigt das Ende' not in rec.stderr.read().decode(), 'Nachlauf trotz 0')
        liverig.phase('--listen-linger 0: fertig')

    def ohne_listen():
        rec, _ = rig.record(rig.sim(0.05), 'still', 0.1, 3, ('--listen-linger', str(LANG)))
        pruefe(rec.wait(WARTE) == 0, 'ohne --listen: %s' % rec.returncode)
        pruefe(werte_im_dat(rig, 'still') == 4, 'DAT ohne --listen')
        liverig.phase('ohne --listen: fertig')
    liverig.nebeneinander(nach_sigterm, nach_sigint, ohne_nachlauf, ohne_listen)


if __name__ == '__main__':
    sys.exit(liverig.main(test))
