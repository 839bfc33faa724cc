#include "Recorder.h"

#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "device/core/SigrokModuleLoader.h"
#include "device/core/PortSettings.h"
#include "platform/PortDevices.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// No record for this long outside a run: a line says the instrument is silent.
constexpr int kStilleMs = 10000;

// --start as "HH:MM" or "YYYY-MM-DDTHH:MM", digits in every numbered place; the parts as
// text, year, month and day empty for the time alone. Read by hand: a regular expression
// would bring PCRE2 into memory for this one check.
struct StartAngabe {
    QString jahr, monat, tag, std, min;
};

std::optional<StartAngabe> startLesen(const QString& s) {
    const auto ziffern = [&s](int von, int n) {
        for (int i = von; i < von + n; ++i)
            if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9')) return false;
        return true;
    };
    StartAngabe a;
    int t = 0;
    if (s.size() == 16) {
        if (!ziffern(0, 4) || s[4] != QLatin1Char('-') || !ziffern(5, 2) || s[7] != QLatin1Char('-') ||
            !ziffern(8, 2) || s[10] != QLatin1Char('T'))
            return std::nullopt;
        a.jahr = s.mid(0, 4);
        a.monat = s.mid(5, 2);
        a.tag = s.mid(8, 2);
        t = 11;
    } else if (s.size() != 5) {
        return std::nullopt;
    }
    if (!ziffern(t, 2) || s[t + 2] != QLatin1Char(':') || !ziffern(t + 3, 2)) return std::nullopt;
    a.std = s.mid(t, 2);
    a.min = s.mid(t + 3, 2);
    return a;
}
}  // namespace

Recorder::Recorder(const RecordOptions& opt, SettingsStore& store, Clock& clock, QObject* parent)
    : QObject(parent),
      opt_(opt),
      uhr_(clock),
      vHalter_(std::make_unique<V>()),
      v_(*vHalter_),
      ausgabe_(v_, uhr_, opt.quiet),
      msg_(dialoge_, v_),
      einstellungen_(store),
      port_(einstellungen_),
      ctx_{v_, msg_, port_, einstellungen_, dialoge_, shell_, ablage_, uhr_},
      parameter_(v_, msg_),
      statistik_(v_),
      dateien_(v_, msg_, parameter_, statistik_),
      bedingungen_(v_, msg_, shell_, dateien_),
      empfang_(v_, bedingungen_, port_, ohneFenster_, watchers_),
      reconnect_(uhr_, port_, watchers_, [this] { empfang_.dropRecord(); }),
      silence_(uhr_, v_, watchers_, kStilleMs),
      messTimer_(uhr_.timer()),
      timer1_(uhr_.timer()),
      tmMinute_(uhr_.timer()),
      portTimer_(uhr_.timer()),
      run_({v_, msg_, fenster_, parameter_, dateien_, bedingungen_, kurve_, empfang_, statistik_, watchers_, silence_},
           ohneFenster_, uhr_, *messTimer_),
      download_({v_, msg_, fenster_, parameter_, dateien_, empfang_}, ohneFenster_, *timer1_),
      sigrokFeed_(empfang_, watchers_, [this](const QString& text) { run_.instrumentNote(text); }) {
    parameter_.checks.now = [this] { return DateValue::FromDateTime(uhr_.now()); };
    port_.onReceive = [this] { empfang_.onReceive(); };
    port_.onFatalError = [this](const QString& text) { reconnect_.portFailed(text); };
    dialoge_.status = &msg_;
    msg_.statusSink = [this](const QString& text) { ausgabe_.status(text); };
    watchers_.add(&ausgabe_);
    watchers_.add(&silence_);
    tmMinute_->expired = [this] {
        tmMinute_->start(10000);
        run_.tmMinuteTick();
    };
    portTimer_->expired = [this] { portVersuch(); };
    wiederTimer_ = uhr_.timer();
    wiederTimer_->expired = [this] { sigrokWieder(); };
    fenster_.run = &run_;
    connect(&run_, &RunEngine::ended, this, [this] { aufgenommen(false); });
    connect(&download_, &DownloadEngine::ended, this, [this] { aufgenommen(true); });
}

Recorder::~Recorder() {
    geraet_.reset();
    port_.onReceive = nullptr;
    port_.onFatalError = nullptr;
    port_.close();
}

// ---------------------------------------------------------------- checks

std::optional<int> Recorder::feldPruefen(Feld f, const QString& text, const std::function<bool()>& check,
                                         const QString& meldung) {
    // The program's own check on the option text: a message it shows, or a correction it
    // makes (a value past the upper limit is cut back without a message), is a bad argument.
    parameter_.felder.setText(f, text);
    if (check()) return RecordExit::Argumente;
    if (parameter_.felder.text(f) != text) {
        std::fprintf(fehler, "tkv-record: %s\n", qUtf8Printable(meldung));
        return RecordExit::Argumente;
    }
    return std::nullopt;
}

int Recorder::pruefen() {
    if (const std::optional<int> r = checkSeries()) return *r;
    if (const std::optional<int> r = checkOptionFields()) return *r;
    if (const std::optional<int> r = checkStartTime()) return *r;
    if (const std::optional<int> r = checkInstrument()) return *r;
    return RecordExit::Ok;
}

std::optional<int> Recorder::checkSeries() {
    // A folder that exists and can be written.
    const QFileInfo info(opt_.serie);
    const QFileInfo ordner(info.absolutePath());
    if (info.isDir() || info.fileName().isEmpty()) {
        msg_.ShowError(29);
        return RecordExit::Argumente;
    }
    if (!ordner.isDir()) {
        std::fprintf(fehler, "tkv-record: Der Ordner %s existiert nicht\n", qUtf8Printable(ordner.filePath()));
        return RecordExit::Argumente;
    }
    if (::access(QFile::encodeName(ordner.absoluteFilePath()).constData(), W_OK | X_OK) != 0) {
        std::fprintf(fehler, "tkv-record: In den Ordner %s kann nicht geschrieben werden\n",
                     qUtf8Printable(ordner.filePath()));
        return RecordExit::Argumente;
    }
    // An existing series is opened (and its values emptied only with --overwrite); a new
    // one starts with the defaults.
    const bool vorhanden = dateien_.benennen(QDir::cleanPath(info.absoluteFilePath()));
    neu_ = !vorhanden;
    if (vorhanden) {
        if (!dateien_.oeffnen()) {
            msg_.ShowError(10);
            return RecordExit::Argumente;
        }
        if (QFileInfo(v_.DatName).size() > 0 && !opt_.ueberschreiben) {
            std::fprintf(fehler, "tkv-record: Die Messreihe %s enthält Messwerte; --overwrite löscht sie\n",
                         qUtf8Printable(v_.DatName));
            return RecordExit::Argumente;
        }
    } else {
        dateien_.neuVorgaben();
    }
    dialoge_.antwortOk = opt_.ueberschreiben;
    return std::nullopt;
}

std::optional<int> Recorder::checkOptionFields() {
    // The fields the options override, checked as the program checks them.
    ParameterChecks& c = parameter_.checks;
    v_.TimeOut = NumText::RoundEven(
        NumText::Val(einstellungen_.read(Settings::Allgemein, Settings::TimeOut, QStringLiteral("2000"))));
    parameter_.felder.setText(Feld::TimeOut, QString::number(v_.TimeOut));
    if (!opt_.intervall.isEmpty()) {
        if (const std::optional<int> r = feldPruefen(Feld::IntervallZeit, opt_.intervall,
                                                     [&] { return c.CheckIntervallZeit(); }, MeldungText(7, QString())))
            return r;
    }
    // The count and the time-out are cut back without a message.
    if (!opt_.anzahl.isEmpty()) {
        if (const std::optional<int> r = feldPruefen(Feld::AnzMesswerte, opt_.anzahl,
                                                     [&] { c.CheckAnzMesswerte(); return false; },
                                                     QStringLiteral("Die Anzahl der Messwerte darf zw. 1 und 10000 liegen")))
            return r;
    }
    if (!opt_.timeout.isEmpty()) {
        if (const std::optional<int> r = feldPruefen(Feld::TimeOut, opt_.timeout,
                                                     [&] { c.CheckTimeOut(); return false; },
                                                     QStringLiteral("Der TimeOut darf zw. 0 und 65000 ms liegen")))
            return r;
    }
    return std::nullopt;
}

std::optional<int> Recorder::checkStartTime() {
    if (opt_.start.isEmpty() || opt_.start == QLatin1String("now")) return std::nullopt;
    const std::optional<StartAngabe> m = startLesen(opt_.start);
    if (!m) {
        msg_.ShowError(16);
        return RecordExit::Argumente;
    }
    OptionFelder& f = parameter_.felder;
    const QDate heute = uhr_.now().date();
    f.setText(Feld::Tag, m->tag.isEmpty() ? NumText::Pattern(heute.day(), 2) : m->tag);
    f.setText(Feld::Monat, m->monat.isEmpty() ? NumText::Pattern(heute.month(), 2) : m->monat);
    f.setText(Feld::Jahr, m->jahr.isEmpty() ? NumText::Pattern(heute.year(), 4) : m->jahr);
    f.setText(Feld::Std, m->std);
    f.setText(Feld::Min, m->min);
    if (parameter_.CheckStartDatum() || parameter_.CheckStartZeit()) return RecordExit::Argumente;
    if (!QDate(m->jahr.isEmpty() ? heute.year() : m->jahr.toInt(),
               m->monat.isEmpty() ? heute.month() : m->monat.toInt(),
               m->tag.isEmpty() ? heute.day() : m->tag.toInt()).isValid()) {
        msg_.ShowError(15);
        return RecordExit::Argumente;
    }
    return std::nullopt;
}

std::optional<int> Recorder::checkSigrok() {
    QString text;
    parseSigrokType(opt_.sigrok, sigrok_, text);   // checked with the options
    if (!opt_.kanaele.isEmpty()) parseSigrokChannels(opt_.kanaele, sigrok_.channels, text);
    sigrokModul_ = loadSigrokModule(text);
    if (!sigrokModul_) {
        std::fprintf(fehler, "tkv-record: %s\n", qUtf8Printable(text));
        return RecordExit::Argumente;
    }
    const QStringList treiber = sigrokModul_->drivers();
    if (!treiber.contains(sigrok_.driver)) {
        std::fprintf(fehler, "tkv-record: Der sigrok-Treiber \"%s\" ist nicht installiert (sigrok-cli -L nennt die "
                                "installierten)\n", qUtf8Printable(sigrok_.driver));
        return RecordExit::Argumente;
    }
    v_.GerTyp = QStringLiteral("sigrok: ") + sigrok_.driver;
    v_.GerTypTitel = v_.GerTyp;
    return std::nullopt;
}

std::optional<int> Recorder::checkInstrument() {
    if (!opt_.sigrok.isEmpty()) return checkSigrok();
    v_.GerTyp = opt_.typ.isEmpty() ? einstellungen_.read(Settings::Allgemein, Settings::Aktiv, QStringLiteral("kein"))
                                   : opt_.typ;
    if (v_.GerTyp != PortSettings::TypQX9100 && v_.GerTyp != PortSettings::TypQX8100 &&
        v_.GerTyp != PortSettings::TypSonstige) {
        std::fprintf(fehler, "tkv-record: Unbekannter Messgerätetyp \"%s\" (%s, %s, %s; --type)\n",
                     qUtf8Printable(v_.GerTyp), qUtf8Printable(PortSettings::TypQX9100),
                     qUtf8Printable(PortSettings::TypQX8100), qUtf8Printable(PortSettings::TypSonstige));
        return RecordExit::Argumente;
    }
    v_.GerTypTitel = v_.GerTyp;
    KeinGeraeteDialog keinDialog;
    if (!PortSettings::ReadPortSettings(ctx_, keinDialog)) return RecordExit::Argumente;
    if (opt_.com > 0) v_.ComPortNr = opt_.com;
    if (!opt_.port.isEmpty()) {
        struct stat st {};
        const QByteArray pfad = QFile::encodeName(opt_.port);
        if (::stat(pfad.constData(), &st) == 0 && !S_ISCHR(st.st_mode)) {
            std::fprintf(fehler, "tkv-record: %s ist keine serielle Schnittstelle\n", qUtf8Printable(opt_.port));
            return RecordExit::Argumente;
        }
        if (v_.ComPortNr <= 0) v_.ComPortNr = 1;
        einstellungen_.portUeberlagern(v_.ComPortNr, opt_.port);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- port

void Recorder::portOeffnen() {
    if (sigrokModul_) {
        sigrokVersuch(true);
        return;
    }
    port_.setInputLength(1);
    port_.setReceiveThreshold(1);
    port_.setPortNumber(v_.ComPortNr);
    port_.setSettings(v_.ComSettings);
    port_.setRts(v_.ComRTS);
    port_.setHandshake(v_.ComHandshake);
    if (port_.open()) {
        watchers_.portChanged(true, port_.deviceName(port_.portNumber()));
        aufnehmen();
        return;
    }
    ausgabe_.meldeLeitung(QStringLiteral("Warte auf die Schnittstelle %1: %2")
                     .arg(PortDevices::PortLabel(einstellungen_, v_.ComPortNr), PortSettings::FailureText(port_)));
    wartetAufPort_ = true;
    portSeitMs_ = uhr_.monotonicMs();
    portTimer_->start(1000);
}

void Recorder::portVersuch() {
    if (!wartetAufPort_) return;
    if (sigrokModul_) {
        sigrokVersuch(false);
        return;
    }
    if (port_.open()) {
        wartetAufPort_ = false;
        ausgabe_.meldeLeitung(QStringLiteral("Schnittstelle geöffnet"));
        watchers_.portChanged(true, port_.deviceName(port_.portNumber()));
        aufnehmen();
        return;
    }
    const std::int64_t grenzeMs = std::int64_t(opt_.wartePort * 1000);
    if (grenzeMs > 0 && uhr_.monotonicMs() - portSeitMs_ >= grenzeMs) {
        wartetAufPort_ = false;
        std::fprintf(fehler, "tkv-record: %s\n", qUtf8Printable(MeldungText(31, QString())));
        beendenMit(RecordExit::KeinPort);
        return;
    }
    portTimer_->start(1000);
}

void Recorder::sigrokVersuch(bool erster) {
    SigrokFailure grund = SigrokFailure::None;
    QString text;
    std::unique_ptr<SigrokInstrument> g =
        sigrokModul_->open(sigrok_.driver, sigrok_.conn, sigrok_.serialcomm, grund, text);
    if (!g) {
        portWarten(erster, text);
        return;
    }
    wartetAufPort_ = false;
    const QStringList hat = g->channels();
    const QStringList kanaele = sigrok_.channels.isEmpty() ? QStringList{hat.value(0)} : sigrok_.channels;
    const QString fehlt = missingSigrokChannel(kanaele, hat);
    if (!fehlt.isEmpty()) {
        std::fprintf(fehler, "tkv-record: %s\n", qUtf8Printable(fehlt));
        beendenMit(RecordExit::Argumente);
        return;
    }
    sigrokFeed_.setChannels(kanaele);
    sigrok_.channels = kanaele;   // the same ones after a reopening
    if (!sigrokStarten(std::move(g), text)) {
        std::fprintf(fehler, "tkv-record: %s\n", qUtf8Printable(text));
        beendenMit(RecordExit::KeinPort);
        return;
    }
    if (!erster) ausgabe_.meldeLeitung(QStringLiteral("Schnittstelle geöffnet"));
    watchers_.portChanged(true, sigrok_.conn);
    aufnehmen();
}

bool Recorder::sigrokStarten(std::unique_ptr<SigrokInstrument> g, QString& fehler) {
    const bool ok = g->start([this](const SigrokMeasurement& m) { sigrokFeed_.take(m); },
                             [this](const QString& text) { sigrokVerloren(text); }, fehler);
    if (ok) geraet_ = std::move(g);
    return ok;
}

void Recorder::sigrokVerloren(const QString&) {
    if (fertig_) return;
    watchers_.portChanged(false, sigrok_.conn);   // "… nicht mehr verfügbar, sie wird neu geöffnet"
    // Called from the instrument's own relay: it goes once that call has returned.
    QTimer::singleShot(0, this, [this] {
        geraet_.reset();
        if (!fertig_) wiederTimer_->start(2000);
    });
}

void Recorder::sigrokWieder() {
    if (fertig_ || geraet_) return;
    SigrokFailure grund = SigrokFailure::None;
    QString text;
    std::unique_ptr<SigrokInstrument> g =
        sigrokModul_->open(sigrok_.driver, sigrok_.conn, sigrok_.serialcomm, grund, text);
    if (g && missingSigrokChannel(sigrok_.channels, g->channels()).isEmpty() && sigrokStarten(std::move(g), text)) {
        watchers_.portChanged(true, sigrok_.conn);   // "wieder verbunden" with the next reading
        return;
    }
    wiederTimer_->start(2000);
}

void Recorder::portWarten(bool erster, const QString& grund) {
    if (erster) {
        ausgabe_.meldeLeitung(QStringLiteral("Warte auf die Schnittstelle %1: %2").arg(sigrok_.conn, grund));
        wartetAufPort_ = true;
        portSeitMs_ = uhr_.monotonicMs();
    } else {
        const std::int64_t grenzeMs = std::int64_t(opt_.wartePort * 1000);
        if (grenzeMs > 0 && uhr_.monotonicMs() - portSeitMs_ >= grenzeMs) {
            wartetAufPort_ = false;
            std::fprintf(fehler, "tkv-record: %s\n", qUtf8Printable(MeldungText(31, QString())));
            beendenMit(RecordExit::KeinPort);
            return;
        }
    }
    portTimer_->start(1000);
}

// ---------------------------------------------------------------- run and download

void Recorder::starten() {
    dialoge_.ziel = fehler;   // the messages go where the recorder's other lines go
    const int r = pruefen();
    if (r != RecordExit::Ok) {
        beendenMit(r);
        return;
    }
    portOeffnen();
}

void Recorder::aufnehmen() {
    if (beendet_) {
        beendenMit(RecordExit::Ok);
        return;
    }
    if (neu_ && !dateien_.anlegen()) {
        msg_.ShowError(30);
        beendenMit(RecordExit::Schreibfehler);
        return;
    }
    // A header whose values file is gone: the values go into a new, empty one (the run and
    // the download empty only a values file that is there, and would end without a word).
    if (!neu_ && !QFileInfo::exists(v_.DatName)) {
        if (dateien_.OpenDatFile(DatAnhaengen) == -1) {   // created when missing
            msg_.ShowError(33);
            beendenMit(RecordExit::Schreibfehler);
            return;
        }
        dateien_.CloseDatFile();
    }
    fehlerVorher_ = dialoge_.fehlerBoxen;
    if (opt_.download) herunterladen();
    else messen();
}

void Recorder::messen() {
    silence_.beginnen();
    if (opt_.start == QLatin1String("now")) {
        run_.startSofort();
    } else {
        // The timed start: a start time that has passed starts at once.
        run_.startMitZeit();
        if (v_.WarteAufStartZeit) {
            tmMinute_->start(10000);
            run_.tmMinuteTick();
        }
    }
}

void Recorder::herunterladen() {
    if (!download_.vorbereiten()) {
        beendenMit(RecordExit::Schreibfehler);
        return;
    }
    ausgabe_.meldeLeitung(kPanelTaste);
    download_.DownloadDaten();
}

void Recorder::aufgenommen(bool download) {
    if (fertig_) return;
    tmMinute_->stop();
    if (download) {
        std::fprintf(aus, "%d\n", v_.AnzMesswerte);
        std::fflush(aus);
    } else {
        ausgabe_.zeilenende();
    }
    const bool fehlerhaft = dateien_.schreibFehler() || dialoge_.fehlerBoxen != fehlerVorher_;
    beendenMit(fehlerhaft ? RecordExit::Schreibfehler : RecordExit::Ok);
}

void Recorder::beendenMit(int code) {
    if (fertig_) return;
    fertig_ = true;
    if (geraet_) geraet_->stop();   // no reading after the end
    wiederTimer_->stop();
    emit fertig(code);
}

void Recorder::beenden() {
    beendet_ = true;
    if (wartetAufPort_) {
        wartetAufPort_ = false;
        portTimer_->stop();
        beendenMit(RecordExit::Ok);
    } else if (download_.laeuft()) {
        download_.abbrechen();
    } else if (v_.MessungLaeuft || v_.WarteAufStartZeit) {
        run_.stopButton();
    }
}
