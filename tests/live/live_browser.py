"""A real browser on the live page of a tkv-record run fed by tkv-sim: the readings change,
the curve gains points, the state says running and then ended. A second browser in another
time zone shows the recorder's times, on the axis too, and names the recorder's zone. When
tkv-record has ended, both pages grey out what they last heard and say since when the
connection is gone; a service on the same port brings them back. A third browser whose
language is English shows the page in English (no German text left), the others, German
browsers, in German. Screenshots at 360 and
1280 px width are kept in the work folder (live-*, zone-*, getrennt-*, englisch-*.png).
Both browsers start side by side before the run; what the test reads of a page it reads in
one script run, or again when the element it found was replaced meanwhile."""
import datetime
import json
import os
import re
import shutil
import signal
import sys
import time

import liverig
from liverig import pruefe


# The recorder's zone (+05:30, no summer time) and a browser's far from it.
RECHNER_TZ = 'Asia/Kolkata'
FERN_TZ = 'America/New_York'
GRAU = 'rgb(140, 140, 140)'
# A run of 26 values at 0.2 s: time enough, after the pages have loaded, to see the readings
# change and the curve grow while it goes.
INTERVALL = 0.2
ANZAHL = 25


# Texts of the German page that must not be left on the English one (besides any umlaut).
DEUTSCH = ('Messgerät', 'Kanal', 'Messung', 'Mittelwert', 'bedingung', 'Überwachung', 'erfüllt', 'Verbunden',
           'Verbindung', 'Metriken', 'Zustand', 'Messwerte', 'sendet', 'kein', 'zuletzt', 'Intervall', 'Werte',
           'nächster', 'Zeiten', ' vor ', ' von ')


def browser(breite, profil, tz=None, sprache='de-DE'):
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
              '--disable-dev-shm-usage', '--user-data-dir=' + profil, '--window-size=%d,900' % breite,
              # No name is looked up: the browser talks to loopback only, and its first tab's
              # start page (a search engine's, on the network) fails at once instead of
              # holding the first navigation up for seconds.
              '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
              # The browser's language, as its user would set it.
              '--lang=' + sprache):
        o.add_argument(a)
    o.add_experimental_option('prefs', {'intl.accept_languages': sprache + ',' + sprache.split('-')[0]})
    env = dict(os.environ, LANGUAGE=sprache.replace('-', '_'))
    if tz:
        env['TZ'] = tz
    return webdriver.Chrome(service=Service(treiber, env=env), options=o)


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


def achsenText(b):
    """The time axis' labels, read in one script run on the page: all of one drawing, none
    half replaced (the chart puts new label elements in place of the old on each redraw)."""
    return b.execute_script("return Array.from(document.querySelectorAll('.dygraph-axis-label-x'),"
                            " e => e.innerText.trim())")


def farbe(b, i):
    return b.execute_script('return getComputedStyle(document.getElementById(arguments[0])).color', i)


def minuten(von, bis):
    """'HH:MM' of every minute from von to bis."""
    out = set()
    t = von.replace(second=0, microsecond=0)
    while t <= bis:
        out.add(t.strftime('%H:%M'))
        t += datetime.timedelta(minutes=1)
    return out


def test(rig):
    from zoneinfo import ZoneInfo
    zone = ZoneInfo(RECHNER_TZ)
    rig.env['TZ'] = RECHNER_TZ
    werte = [(20 + 0.25 * i, 40 - 0.5 * i) for i in range(40)]
    dev = rig.sim(0.1, werte)
    fenster = {}

    def nah():
        fenster['b'] = browser(1280, rig.path('profil'), RECHNER_TZ)

    def weit():
        fenster['fern'] = browser(1280, rig.path('profil-fern'), FERN_TZ)

    def englisch():
        fenster['en'] = browser(1280, rig.path('profil-en'), RECHNER_TZ, 'en-US')
    try:
        liverig.nebeneinander(nah, weit, englisch)
        liverig.phase('Browser bereit')
        b, fern, en = fenster['b'], fenster['fern'], fenster['en']
        # The service lingers after the run, so nothing the test reads races the recorder's
        # end; SIGTERM ends it once the pages have seen the run's end.
        rec, port = rig.record(dev, 'ofen1', INTERVALL, ANZAHL, ('--listen', '0', '--listen-linger', '600'))
        url = 'http://127.0.0.1:%d/' % port
        b.get(url)
        fern.get(url)
        en.get(url)
        text = lambda i, w=b: stabil(lambda: w.find_element('id', i).text)
        punkte = lambda w=b: stabil(lambda: int(w.find_element('id', 'kurve').get_attribute('data-punkte') or 0))
        liverig.warte(lambda: text('laufText').startswith('Messung läuft'), 30, 'Zustand "Messung läuft"')
        # The English page names the run in English, going or (on a busy machine, where the
        # page came late) already ended.
        liverig.warte(lambda: text('laufText', en).startswith(('Run in progress: value ', 'Run ended (')), 30,
                      'Zustand englisch (%r)' % text('laufText', en))
        pruefe(b.title == 'TKV – ofen1', 'Titel: %r' % b.title)
        liverig.warte(lambda: punkte() >= 2, 20, 'Punkte in der Kurve')
        erster = (text('wert1'), punkte())
        liverig.warte(lambda: text('wert1') != erster[0] and text('wert1') != '(kein)', 20, 'neue Ablesung')
        liverig.warte(lambda: punkte() > erster[1] + 2, 20, 'mehr Punkte')
        liverig.phase('Lauf auf der Seite')
        pruefe(text('geraetTyp') == 'QX9100/9200', 'Messgerät: %r' % text('geraetTyp'))
        pruefe('°C' in text('wert1') and '°C' in text('wert2'), 'Einheit fehlt: %r' % text('wert1'))
        pruefe(text('min1') != '–' and text('mit2') != '–', 'Statistik fehlt')
        # The time axis of a few seconds is labelled with times of day, not "ss.mmm".
        achse = []

        def beschriftet():
            achse[:] = achsenText(b)
            return len(achse) >= 2
        liverig.warte(beschriftet, 20, 'Beschriftung der Zeitachse')
        pruefe(not any(re.fullmatch(r'\d\d\.\d{3}', t) for t in achse), 'Zeitachse: %r' % achse)
        # Nor is a label cut off (the tenths of "10:00:01,5").
        abgeschnitten = b.execute_script("return Array.from(document.querySelectorAll('.dygraph-axis-label-x'))"
                                         ".filter(e => e.scrollWidth > e.clientWidth).map(e => e.innerText)")
        pruefe(not abgeschnitten, 'abgeschnitten: %r' % abgeschnitten)
        # Browser and recorder in one zone: no zone named.
        pruefe(not stabil(lambda: b.find_element('id', 'zone').is_displayed()), 'Zone genannt: %r' % text('zone'))
        # No horizontal scrolling at 1280 px, nor at 360 px.
        breit = lambda w=b: w.execute_script('return document.documentElement.scrollWidth <= window.innerWidth')
        pruefe(breit(), 'Seite breiter als 1280 px')
        b.save_screenshot(rig.path('live-1280.png'))
        pruefe(b.execute_script('return navigator.languages[0]') == 'de-DE'
               and b.execute_script('return document.documentElement.lang') == 'de', 'Sprache des Browsers b')

        # The English browser: the same run, every text of the page in English, numbers with a point.
        pruefe(en.execute_script('return navigator.languages[0]') == 'en-US',
               'Sprache: %r' % en.execute_script('return navigator.languages'))
        liverig.warte(lambda: text('laufText', en).startswith(('Run in progress: value ', 'Run ended (')), 30,
                      'Zustand englisch (%r)' % text('laufText', en))
        liverig.warte(lambda: punkte(en) >= 2 and text('alter1', en).endswith(')'), 20, 'Kurve und Alter englisch')
        seite = stabil(lambda: en.find_element('tag name', 'body').text)
        pruefe(en.execute_script('return document.documentElement.lang') == 'en', 'lang der Seite')
        for wort in ('Instrument', 'Channel 1', 'Average', 'Start condition: ', 'Monitoring: ', 'Metrics',
                     'State (JSON)', 'Readings (CSV)', 'Connected', ' s ago (', 'Start 20'):
            pruefe(wort in seite, '%r fehlt auf der englischen Seite:\n%s' % (wort, seite))
        # The legend names the channels as the page does.
        legende = stabil(lambda: en.find_element('id', 'legende').text)
        pruefe('Kanal' not in legende, 'Legende: %r' % legende)
        uebrig = [w for w in DEUTSCH if w in seite] + re.findall(r'\S*[äöüÄÖÜß]\S*', seite)
        pruefe(not uebrig, 'deutsch geblieben: %r in\n%s' % (uebrig, seite))
        pruefe(re.fullmatch(r'-?\d+\.\d\d', text('min1', en)), 'Zahl englisch: %r' % text('min1', en))
        pruefe(re.fullmatch(r'-?\d+,\d\d', text('min1')), 'Zahl deutsch: %r' % text('min1'))
        pruefe(stabil(lambda: en.find_element('id', 'geraet').get_attribute('aria-label')) == 'Instrument', 'aria-label')
        en.save_screenshot(rig.path('englisch-1280.png'))
        en.set_window_size(360, 800)
        liverig.warte(lambda: en.execute_script('return window.innerWidth') <= 360, 20, 'Fenster 360 px')
        liverig.warte(lambda: breit(en), 20, 'englische Seite nicht breiter als 360 px')
        en.save_screenshot(rig.path('englisch-360.png'))

        # The browser in New York: the recorder's times on the axis and in the texts, its zone named.
        start = datetime.datetime.fromisoformat(json.loads(liverig.get(port, '/api/state')[2])['run']['start'])
        pruefe(start.utcoffset() == datetime.timedelta(hours=5, minutes=30), 'Start: %s' % start)
        liverig.warte(lambda: text('zone', fern) == 'Zeiten des Messrechners (UTC+05:30)', 20,
                      'Zone genannt (%r)' % text('zone', fern))
        liverig.warte(lambda: punkte(fern) > 2 and len(achsenText(fern)) >= 2, 20, 'Kurve im Browser in New York')
        erlaubt = minuten(start, datetime.datetime.now(zone) + datetime.timedelta(minutes=1))
        fernAchse = achsenText(fern)
        pruefe(all(t[:5] in erlaubt for t in fernAchse), 'Zeitachse %r, erwartet %r' % (fernAchse, erlaubt))
        pruefe(start.strftime('%d.%m.%Y %H:%M:%S') in text('laufZeiten', fern), text('laufZeiten', fern))
        fern.save_screenshot(rig.path('zone-1280.png'))
        fern.set_window_size(360, 800)
        liverig.warte(lambda: fern.execute_script('return window.innerWidth') <= 360, 20, 'Fenster 360 px')
        liverig.warte(lambda: breit(fern), 20, 'Seite in New York nicht breiter als 360 px')
        fern.save_screenshot(rig.path('zone-360.png'))

        b.set_window_size(360, 800)
        liverig.warte(lambda: b.execute_script('return window.innerWidth') <= 360, 20, 'Fenster 360 px')
        # The page lays itself out again after the resize: it must come to fit the narrow window.
        liverig.warte(breit, 20, 'Seite nicht breiter als 360 px')
        b.save_screenshot(rig.path('live-360.png'))
        liverig.warte(lambda: text('laufText').startswith('Messung beendet'), 40, 'Zustand "Messung beendet"')
        liverig.phase('Lauf beendet')
        lauf_text = text('laufText')
        pruefe('%d von %d' % (ANZAHL + 1, ANZAHL) in lauf_text or '%d von %d' % (ANZAHL, ANZAHL) in lauf_text
               or 'beendet' in lauf_text, lauf_text)
        liverig.warte(lambda: punkte() == ANZAHL + 1, 20, 'alle %d Werte in der Kurve (%d)' % (ANZAHL + 1, punkte()))
        liverig.warte(lambda: re.fullmatch(r'Run ended \(number of values reached\): (\d+) of \1 values',
                                           text('laufText', en)), 20, 'Lauf englisch beendet (%r)' % text('laufText', en))
        rec.send_signal(signal.SIGTERM)
        pruefe(rec.wait(20) == 0, 'tkv-record endet nicht mit 0')
        weg = datetime.datetime.now(zone)
        liverig.warte(lambda: 'unterbrochen' in text('verbindung'), 20, 'Verbindung unterbrochen')

        # The service is gone: readings and run greyed out, since when in the recorder's time.
        for w in (b, fern):
            liverig.warte(lambda: farbe(w, 'wert1') == GRAU and farbe(w, 'laufText') == GRAU, 20,
                          'ausgegraut (%s, %s)' % (farbe(w, 'wert1'), farbe(w, 'laufText')))
            m = re.fullmatch(r'Verbindung unterbrochen seit (\d\d:\d\d:\d\d) – neuer Versuch …', text('verbindung', w))
            pruefe(m, text('verbindung', w))
            h, mi, se = (int(t) for t in m.group(1).split(':'))
            abstand = (h * 3600 + mi * 60 + se - (weg.hour * 3600 + weg.minute * 60 + weg.second)) % 86400
            pruefe(min(abstand, 86400 - abstand) < 30, 'seit %s, beendet um %s' % (m.group(1), weg))
            pruefe(text('alter1', w).startswith('zuletzt ') and 'vor' not in text('alter1', w), text('alter1', w))
            pruefe(text('laufText', w).startswith('Messung beendet') and punkte(w) == ANZAHL + 1, text('laufText', w))
        liverig.warte(lambda: farbe(en, 'wert1') == GRAU, 20, 'englisch ausgegraut')
        m = re.fullmatch(r'Connection lost since (\d\d:\d\d:\d\d) – trying again …', text('verbindung', en))
        pruefe(m, text('verbindung', en))
        pruefe(re.fullmatch(r'last \d\d:\d\d:\d\d', text('alter1', en)), text('alter1', en))
        en.save_screenshot(rig.path('englisch-getrennt-360.png'))
        fern.save_screenshot(rig.path('getrennt-zone-360.png'))
        b.save_screenshot(rig.path('getrennt-360.png'))
        b.set_window_size(1280, 900)
        liverig.warte(lambda: b.execute_script('return window.innerWidth') > 1000, 20, 'Fenster 1280 px')
        b.save_screenshot(rig.path('getrennt-1280.png'))

        # A service on the same port again: the page is what it was, black and connected.
        # Its run outlasts the test (the test's end stops it), so the page finds it however
        # long its next try takes.
        liverig.phase('getrennt')
        rig.record(dev, 'ofen2', 1, 3600, ('--listen', str(port)))
        liverig.warte(lambda: text('verbindung') == 'Verbunden' and farbe(b, 'wert1') != GRAU, 30,
                      'wieder verbunden (%r)' % text('verbindung'))
        pruefe(farbe(b, 'laufText') == 'rgb(0, 0, 0)', farbe(b, 'laufText'))
        liverig.warte(lambda: text('alter1').startswith('vor '), 20, 'Alter der Ablesung (%r)' % text('alter1'))
        liverig.phase('wieder verbunden')
    finally:
        for w in fenster.values():
            w.quit()
    ziel = os.environ.get('TKV_SHOTS') or os.path.join(os.path.dirname(rig.dir), 'live-shots')
    os.makedirs(ziel, exist_ok=True)
    for n in ('live-360.png', 'live-1280.png', 'zone-360.png', 'zone-1280.png', 'getrennt-360.png',
              'getrennt-1280.png', 'getrennt-zone-360.png', 'englisch-1280.png', 'englisch-360.png',
              'englisch-getrennt-360.png'):
        shutil.copy(rig.path(n), os.path.join(ziel, n))


if __name__ == '__main__':
    sys.exit(liverig.main(test))
