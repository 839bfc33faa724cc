// The live page: the state from /api/state and the event stream /api/events, the curve
// from /api/values.csv and the stream's values, drawn by dygraphs.
'use strict';
(function () {
  const token = new URLSearchParams(location.search).get('token');
  const mitToken = (pfad) => token ? pfad + '?token=' + encodeURIComponent(token) : pfad;
  const el = (id) => document.getElementById(id);
  const farbe = (klasse) => {
    const probe = document.querySelector('.kanal.' + klasse);
    return getComputedStyle(probe).borderLeftColor;
  };

  let zustand = null;
  let zustandEmpfangen = 0;
  let getrenntSeit = null;    // Date.now() when the connection went; null while connected
  const reihen = [];          // reihen[n - 1] = [ms since the epoch, Kanal 1, Kanal 2]
  let kurve = null;
  let neuZeichnen = false;
  let strom = null;

  // The page's own texts follow the browser's preferred language: English when its first
  // language is English, German otherwise. The data (JSON keys, metrics, CSV) never change.
  const erste = (navigator.languages && navigator.languages[0]) || navigator.language || '';
  const englisch = /^en(-|$)/i.test(erste);
  const texte = {
    de: {
      verbindungAufbau: 'Verbindung wird aufgebaut …', messgeraet: 'Messgerät', kanal1: 'Kanal 1', kanal2: 'Kanal 2',
      kein: '(kein)', messung: 'Messung', kurve: 'Kurve', keineMessung: 'Keine Messung', minimum: 'Minimum',
      maximum: 'Maximum', mittelwert: 'Mittelwert', start: 'Startbedingung', stop: 'Stopbedingung',
      watch: 'Überwachung', startLeer: 'Startbedingung: –', stopLeer: 'Stopbedingung: –', watchLeer: 'Überwachung: –',
      metriken: 'Metriken', zustandJson: 'Zustand (JSON)', werteCsv: 'Messwerte (CSV)', erfuellt: 'erfüllt',
      nichtErfuellt: 'nicht erfüllt', sendet: '(sendet)', sendetNicht: '(sendet nicht)', verbunden: 'Verbunden',
      unterbrochen: 'Verbindung unterbrochen', seit: ' seit {0}', neuerVersuch: ' – neuer Versuch …',
      zuletzt: 'zuletzt {0}', vor: 'vor {0} s ({1})', zone: 'Zeiten des Messrechners ({0})',
      wartetZeit: 'Wartet auf die Startzeit {0}', wartetBedingung: 'Wartet auf die Startbedingung',
      geplant: 'Intervall {0}, {1} Werte geplant', laeuft: 'Messung läuft: Wert {0} von {1}, Intervall {2}',
      startZeit: 'Start {0}', naechster: ', nächster Wert {0}', beendet: 'Messung beendet ({0}): {1} von {2} Werten',
      count_reached: 'Anzahl der Messwerte erreicht', stop_condition: 'Stopbedingung erfüllt', stopped: 'gestoppt',
      error: 'Schreibfehler', grundBeendet: 'beendet', zeit: 'Zeit', fernanzeige: 'Fernanzeige',
    },
    en: {
      verbindungAufbau: 'Connecting …', messgeraet: 'Instrument', kanal1: 'Channel 1', kanal2: 'Channel 2',
      kein: '(none)', messung: 'Run', kurve: 'Curve', keineMessung: 'No run', minimum: 'Minimum',
      maximum: 'Maximum', mittelwert: 'Average', start: 'Start condition', stop: 'Stop condition',
      watch: 'Monitoring', startLeer: 'Start condition: –', stopLeer: 'Stop condition: –', watchLeer: 'Monitoring: –',
      metriken: 'Metrics', zustandJson: 'State (JSON)', werteCsv: 'Readings (CSV)', erfuellt: 'met',
      nichtErfuellt: 'not met', sendet: '(sending)', sendetNicht: '(not sending)', verbunden: 'Connected',
      unterbrochen: 'Connection lost', seit: ' since {0}', neuerVersuch: ' – trying again …',
      zuletzt: 'last {0}', vor: '{0} s ago ({1})', zone: 'Times of the recording computer ({0})',
      wartetZeit: 'Waiting for the start time {0}', wartetBedingung: 'Waiting for the start condition',
      geplant: 'Interval {0}, {1} values planned', laeuft: 'Run in progress: value {0} of {1}, interval {2}',
      startZeit: 'Start {0}', naechster: ', next value {0}', beendet: 'Run ended ({0}): {1} of {2} values',
      count_reached: 'number of values reached', stop_condition: 'stop condition met', stopped: 'stopped',
      error: 'write error', grundBeendet: 'ended', zeit: 'Time', fernanzeige: 'Live view',
    },
  }[englisch ? 'en' : 'de'];
  // texte[key] with {0}, {1}, … filled in.
  const t = (key, ...werte) => texte[key].replace(/\{(\d)\}/g, (_, i) => String(werte[Number(i)]));
  // The texts the page is written with (German), in the chosen language.
  if (englisch) {
    document.documentElement.lang = 'en';
    for (const e of document.querySelectorAll('[data-text]')) e.textContent = texte[e.dataset.text];
    for (const e of document.querySelectorAll('[data-label]')) e.setAttribute('aria-label', texte[e.dataset.label]);
  }
  const komma = (s) => englisch ? s : s.replace('.', ',');

  const einheit = (u) => u === 'F' ? '°F' : '°C';
  const zahl = (x) => x === null || x === undefined ? '–' : komma(x.toFixed(2));
  // "2026-12-16T10:00:01.250+01:00" -> "16.12.2026 10:00:01", in English "2026-12-16 10:00:01"
  // (the instrument computer's local time)
  const zeitText = (iso) => !iso ? '–' : englisch ? iso.substring(0, 10) + ' ' + iso.substring(11, 19)
    : iso.substring(8, 10) + '.' + iso.substring(5, 7) + '.' + iso.substring(0, 4) + ' ' + iso.substring(11, 19);
  const uhrText = (iso) => iso ? iso.substring(11, 19) : '–';
  const zwei = (n) => String(n).padStart(2, '0');
  // All times in the instrument computer's zone, wherever the browser is: its offset from
  // UTC comes with the state. The chart gets each time moved by that offset and draws it as
  // UTC, so its axis and legend read the computer's local time.
  const versatzMs = () => zustand.utc_offset * 1000;
  const ortsZeit = (ms) => new Date(ms + versatzMs());
  const uhrzeit = (d) => zwei(d.getUTCHours()) + ':' + zwei(d.getUTCMinutes()) + ':' + zwei(d.getUTCSeconds());
  const zoneText = (sek) => {
    if (sek === 0) return 'UTC';
    const m = Math.abs(sek) / 60;
    return 'UTC' + (sek < 0 ? '-' : '+') + zwei(Math.floor(m / 60)) + ':' + zwei(m % 60);
  };
  // The time axis as dygraphs labels it, except below a second, where it would write only
  // "ss.mmm" (38.500, easily read as a number): there the time of day with its tenths.
  const zeitAchse = (d, granularitaet, opts) => {
    const text = Dygraph.dateAxisLabelFormatter(d, granularitaet, opts);
    if (!/^\d\d\.\d\d\d$/.test(text)) return text;
    return uhrzeit(d) + (englisch ? '.' : ',') + Math.floor(d.getUTCMilliseconds() / 100);
  };
  const intervallText = (s) => s >= 60 && s % 60 === 0 ? (s / 60) + ' min' : komma(String(s)) + ' s';

  const gruende = ['count_reached', 'stop_condition', 'stopped', 'error'];

  function laufZeigen(r) {
    let text = t('keineMessung');
    let zeiten = '';
    if (r.state === 'waiting_for_start_time') {
      text = t('wartetZeit', zeitText(r.start));
    } else if (r.state === 'waiting_for_condition') {
      text = t('wartetBedingung');
      zeiten = t('geplant', intervallText(r.interval), r.planned);
    } else if (r.state === 'running') {
      text = t('laeuft', r.values, r.planned, intervallText(r.interval));
      zeiten = t('startZeit', zeitText(r.start)) + (r.next ? t('naechster', uhrText(r.next)) : '');
    } else if (r.state === 'ended') {
      text = t('beendet', t(gruende.includes(r.end_reason) ? r.end_reason : 'grundBeendet'), r.values, r.planned);
      zeiten = r.start ? t('startZeit', zeitText(r.start)) : '';
    }
    el('laufText').textContent = text;
    el('laufZeiten').textContent = zeiten;
  }

  function alterZeigen() {
    if (!zustand) return;
    const seit = (Date.now() - zustandEmpfangen) / 1000;
    for (const k of zustand.channels) {
      const feld = el('alter' + k.channel);
      if (k.value === null || k.age === null) { feld.textContent = ''; continue; }
      // Without the connection nothing says how old the reading is now, only when it came.
      feld.textContent = getrenntSeit !== null ? t('zuletzt', uhrText(k.time))
        : t('vor', Math.max(0, Math.round(k.age + seit)), uhrText(k.time));
    }
  }

  // The zone is named where the browser's differs from the instrument computer's.
  function zoneZeigen() {
    const browser = -new Date().getTimezoneOffset() * 60;
    el('zone').hidden = zustand.utc_offset === browser;
    el('zone').textContent = t('zone', zoneText(zustand.utc_offset));
  }

  function verbindungZeigen() {
    const getrennt = getrenntSeit !== null;
    document.body.classList.toggle('getrennt', getrennt);
    el('verbindung').className = getrennt ? 'aus' : 'an';
    el('verbindung').textContent = !getrennt ? t('verbunden')
      : t('unterbrochen') + (zustand ? t('seit', uhrzeit(ortsZeit(getrenntSeit))) : '') + t('neuerVersuch');
    alterZeigen();
  }

  function kanaeleZeigen() {
    for (const k of zustand.channels) {
      const still = k.value === null;
      el('wert' + k.channel).textContent = still ? t('kein') : k.text + ' ' + einheit(k.unit);
      el('kanal' + k.channel).classList.toggle('still', still);
    }
    // Channel 2 shows as soon as the instrument sends it, also before a run.
    el('kanal2').hidden = !zustand.two_channels && zustand.channels[1].time === null;
    alterZeigen();
  }

  function zustandZeigen(z) {
    zustand = z;
    zustandEmpfangen = Date.now();
    const r = z.run;
    // Without a series the page is named as the service names it ("Fernanzeige").
    const titel = r.series || t('fernanzeige');
    document.title = 'TKV – ' + titel;
    el('reihe').textContent = titel;
    el('beschreibung').textContent = r.description || '';
    el('geraetTyp').textContent = z.instrument || '–';
    el('geraetStatus').textContent = t(z.connected ? 'sendet' : 'sendetNicht');
    zoneZeigen();
    kanaeleZeigen();
    laufZeigen(r);
    for (const s of z.statistics) {
      el('min' + s.channel).textContent = zahl(s.min);
      el('max' + s.channel).textContent = zahl(s.max);
      el('mit' + s.channel).textContent = zahl(s.mean);
    }
    document.querySelector('#statistik tr.k2').hidden = !z.two_channels;
    const bed = [['bedStart', 'start', z.conditions.start], ['bedStop', 'stop', z.conditions.stop],
      ['bedWatch', 'watch', z.conditions.watch]];
    for (const [id, name, erfuellt] of bed) {
      el(id).textContent = t(name) + ': ' + t(erfuellt ? 'erfuellt' : 'nichtErfuellt');
      el(id).classList.toggle('erfuellt', erfuellt);
    }
    kurveZeichnen();
  }

  function wertAufnehmen(n, zeit, k1, k2) {
    if (!(n >= 1) || !zeit) return;
    reihen[n - 1] = [Date.parse(zeit), k1, k2];
    kurveZeichnen();
  }

  function kurveZeichnen() {
    if (neuZeichnen) return;
    neuZeichnen = true;
    requestAnimationFrame(() => {
      neuZeichnen = false;
      if (typeof Dygraph === 'undefined' || !zustand) return;
      const daten = reihen.filter((r) => r !== undefined);
      const zweiKanal = zustand.two_channels;
      const zeilen = daten.map((r) => [ortsZeit(r[0]), r[1]].concat(zweiKanal ? [r[2]] : []));
      const g = zustand.limits;
      const optionen = {
        file: zeilen.length ? zeilen : [[ortsZeit(Date.now()), null].concat(zweiKanal ? [null] : [])],
        labels: [t('zeit'), t('kanal1')].concat(zweiKanal ? [t('kanal2')] : []),
        colors: [farbe('k1')].concat(zweiKanal ? [farbe('k2')] : []),
        valueRange: g.upper > g.lower ? [g.lower, g.upper] : null,
        ylabel: einheit(zustand.unit),
        connectSeparatedPoints: true,
        drawPoints: zeilen.length < 60,
        labelsDiv: el('legende'),
        legend: 'always',
        labelsKMB: false,
        strokeWidth: 1.5,
        labelsUTC: true,
        // Wide enough for "10:00:01,5" (at the default 60 px the tenths were cut off).
        axes: { x: { axisLabelFormatter: zeitAchse, axisLabelWidth: 80 } },
      };
      if (!kurve) {
        kurve = new Dygraph(el('kurve'), optionen.file, optionen);
      } else {
        kurve.updateOptions(optionen);
      }
      el('kurve').dataset.punkte = String(daten.length);
    });
  }

  function werteLaden() {
    fetch(mitToken('/api/values.csv'), { cache: 'no-store' })
      .then((a) => a.ok ? a.text() : '')
      .then((text) => {
        const zeilen = text.split('\r\n');
        for (let i = 1; i < zeilen.length; ++i) {
          const f = zeilen[i].split(',');
          if (f.length < 4) continue;
          wertAufnehmen(Number(f[1]), f[0], f[2] === '' ? null : Number(f[2]), f[3] === '' ? null : Number(f[3]));
        }
      })
      .catch(() => {});
  }

  function verbinden() {
    strom = new EventSource(mitToken('/api/events'));
    strom.addEventListener('open', () => {
      getrenntSeit = null;
      verbindungZeigen();
      reihen.length = 0;
      werteLaden();
    });
    strom.addEventListener('state', (e) => zustandZeigen(JSON.parse(e.data)));
    strom.addEventListener('reading', (e) => {
      const a = JSON.parse(e.data);
      if (!zustand) return;
      const k = zustand.channels[a.channel - 1];
      Object.assign(k, { value: a.value, text: a.text, unit: a.unit, time: a.time,
        age: (zustandEmpfangen - Date.now()) / 1000 });
      kanaeleZeigen();
    });
    strom.addEventListener('value', (e) => {
      const w = JSON.parse(e.data);
      wertAufnehmen(w.n, w.time, w.channel1, w.channel2 === undefined ? null : w.channel2);
    });
    strom.addEventListener('error', () => {
      // Each failed try tells again; the connection is gone since the first.
      if (getrenntSeit === null) getrenntSeit = Date.now();
      verbindungZeigen();
      if (strom.readyState === EventSource.CLOSED) {
        strom.close();
        setTimeout(verbinden, 2000);
      }
    });
  }

  setInterval(alterZeigen, 1000);
  verbinden();
})();
