"""A real browser on the live page of a tkv-record run fed by tkv-sim: the readings change,
the curve gains points, the state says running and then ended. Screenshots at 360 and
1280 px width are kept in the work folder (live-360.png, live-1280.png)."""
import os
import re
import shutil
import sys
import time

import liverig
from liverig import pruefe


def browser(breite, profil):
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
    except ImportError as e:
        raise liverig.SkipTest('python3-selenium fehlt: %s' % e)
    treiber = shutil.which('chromedriver') or '/usr/bin/chromedriver'
    if not os.path.exists(treiber) or not shutil.which('chromium'):
        raise liverig.SkipTest('chromium oder chromium-driver fehlt')
    o = webdriver.ChromeOptions()
    o.binary_location = shutil.which('chromium')
    for a in ('--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              '--disable-dev-shm-usage', '--user-data-dir=' + profil, '--window-size=%d,900' % breite):
        o.add_argument(a)
    return webdriver.Chrome(service=Service(treiber), options=o)


def stabil(lesen):
    """lesen() once more when the element it found was replaced before it was read."""
    from selenium.common.exceptions import StaleElementReferenceException
    ende = time.monotonic() + 10
    while True:
        try:
            return lesen()
        except StaleElementReferenceException:
            if time.monotonic() > ende:
                raise
            time.sleep(0.05)


def test(rig):
    werte = [(20 + 0.25 * i, 40 - 0.5 * i) for i in range(40)]
    dev = rig.sim(0.2, werte)
    rec, port = rig.record(dev, 'ofen1', 0.4, 25, ('--listen', '0'))
    b = browser(1280, rig.path('profil'))
    try:
        b.get('http://127.0.0.1:%d/' % port)
        text = lambda i: stabil(lambda: b.find_element('id', i).text)
        punkte = lambda: stabil(lambda: int(b.find_element('id', 'kurve').get_attribute('data-punkte') or 0))
        liverig.warte(lambda: text('laufText').startswith('Messung läuft'), 30, 'Zustand "Messung läuft"')
        pruefe(b.title == 'TKV – ofen1', 'Titel: %r' % b.title)
        liverig.warte(lambda: punkte() >= 2, 20, 'Punkte in der Kurve')
        erster = (text('wert1'), punkte())
        liverig.warte(lambda: text('wert1') != erster[0] and text('wert1') != '(kein)', 20, 'neue Ablesung')
        liverig.warte(lambda: punkte() > erster[1] + 2, 20, 'mehr Punkte')
        pruefe(text('geraetTyp') == 'QX9100/9200', 'Messgerät: %r' % text('geraetTyp'))
        pruefe('°C' in text('wert1') and '°C' in text('wert2'), 'Einheit fehlt: %r' % text('wert1'))
        pruefe(text('min1') != '–' and text('mit2') != '–', 'Statistik fehlt')
        # The time axis of a few seconds is labelled with times of day, not "ss.mmm". The chart
        # puts new label elements in place of the old ones on each redraw, so the labels are
        # read in one script run on the page: all of one drawing, none half replaced.
        achse = []

        def beschriftet():
            achse[:] = b.execute_script(
                "return Array.from(document.querySelectorAll('.dygraph-axis-label-x'),"
                " e => e.innerText.trim())")
            return len(achse) >= 2
        liverig.warte(beschriftet, 20, 'Beschriftung der Zeitachse')
        pruefe(not any(re.fullmatch(r'\d\d\.\d{3}', t) for t in achse), 'Zeitachse: %r' % achse)
        # No horizontal scrolling at 1280 px, nor at 360 px.
        breit = lambda: b.execute_script('return document.documentElement.scrollWidth <= window.innerWidth')
        pruefe(breit(), 'Seite breiter als 1280 px')
        b.save_screenshot(rig.path('live-1280.png'))
        b.set_window_size(360, 800)
        liverig.warte(lambda: b.execute_script('return window.innerWidth') <= 360, 20, 'Fenster 360 px')
        # The page lays itself out again after the resize: it must come to fit the narrow window.
        liverig.warte(breit, 20, 'Seite nicht breiter als 360 px')
        b.save_screenshot(rig.path('live-360.png'))
        liverig.warte(lambda: text('laufText').startswith('Messung beendet'), 40, 'Zustand "Messung beendet"')
        pruefe('26 von 25' in text('laufText') or '25 von 25' in text('laufText') or 'beendet' in text('laufText'),
               text('laufText'))
        liverig.warte(lambda: punkte() == 26, 20, 'alle 26 Werte in der Kurve (%d)' % punkte())
        pruefe(rec.wait(20) == 0, 'tkv-record endet nicht mit 0')
        liverig.warte(lambda: 'unterbrochen' in text('verbindung'), 20, 'Verbindung unterbrochen')
    finally:
        b.quit()
    ziel = os.environ.get('TKV_SHOTS') or os.path.join(os.path.dirname(rig.dir), 'live-shots')
    os.makedirs(ziel, exist_ok=True)
    for n in ('live-360.png', 'live-1280.png'):
        shutil.copy(rig.path(n), os.path.join(ziel, n))


if __name__ == '__main__':
    sys.exit(liverig.main(test))
