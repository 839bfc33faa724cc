#include "Recorder.h"

#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "device/core/SigrokModuleLoader.h"
#include "device/core/PortSettings.h"
#include "platform/PortDevices.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// No record for this long outside a run: a line says the instrument is silent.
constexpr int kSilenceMs = 10000;

// --start as "HH:MM" or "YYYY-MM-DDTHH:MM", digits in every numbered place; the parts as
// text, year, month and day empty for the time alone. Read by hand: a regular expression
// would bring PCRE2 into memory for this one check.
struct StartEntry {
    QString year, month, day, std, min;
};

std::optional<StartEntry> startRead(const QString& s) {
    const auto digits = [&s](int of, int n) {
        for (int i = of; i < of + n; ++i)
            if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9')) return false;
        return true;
    };
    StartEntry a;
    int t = 0;
    if (s.size() == 16) {
        if (!digits(0, 4) || s[4] != QLatin1Char('-') || !digits(5, 2) || s[7] != QLatin1Char('-') ||
            !digits(8, 2) || s[10] != QLatin1Char('T'))
            return std::nullopt;
        a.year = s.mid(0, 4);
        a.month = s.mid(5, 2);
        a.day = s.mid(8, 2);
        t = 11;
    } else if (s.size() != 5) {
        return std::nullopt;
    }
    if (!digits(t, 2) || s[t + 2] != QLatin1Char(':') || !digits(t + 3, 2)) return std::nullopt;
    a.std = s.mid(t, 2);
    a.min = s.mid(t + 3, 2);
    return a;
}
}  // namespace

Recorder::Recorder(const RecordOptions& opt, SettingsStore& store, Clock& clock, QObject* parent)
    : QObject(parent),
      opt_(opt),
      clock_(clock),
      vHolder_(std::make_unique<V>(V::WithoutValues{})),
      v_(*vHolder_),
      output_(v_, clock_, opt.quiet),
      msg_(dialogs_, v_),
      settings_(store),
      port_(settings_),
      ctx_{v_, msg_, port_, settings_, dialogs_, shell_, storage_, clock_},
      parameter_(v_, msg_),
      statistics_(v_),
      files_(v_, msg_, parameter_, statistics_),
      conditions_(v_, msg_, shell_, files_),
      receive_(v_, conditions_, port_, withoutWindow_, watchers_),
      reconnect_(clock_, port_, watchers_, [this] { receive_.dropRecord(); }),
      silence_(clock_, v_, watchers_, kSilenceMs),
      messTimer_(clock_.timer()),
      timer1_(clock_.timer()),
      tmMinute_(clock_.timer()),
      portTimer_(clock_.timer()),
      run_({v_, msg_, window_, parameter_, files_, conditions_, curve_, receive_, statistics_, watchers_, silence_},
           withoutWindow_, clock_, *messTimer_),
      download_({v_, msg_, window_, parameter_, files_, receive_}, withoutWindow_, *timer1_),
      sigrokFeed_(receive_, watchers_, [this](const QString& text) { run_.instrumentNote(text); }) {
    parameter_.checks.now = [this] { return DateValue::FromDateTime(clock_.now()); };
    port_.onReceive = [this] { receive_.onReceive(); };
    port_.onFatalError = [this](const QString& text) { reconnect_.portFailed(text); };
    dialogs_.status = &msg_;
    msg_.statusSink = [this](const QString& text) { output_.status(text); };
    watchers_.add(&output_);
    watchers_.add(&silence_);
    tmMinute_->expired = [this] {
        tmMinute_->start(10000);
        run_.tmMinuteTick();
    };
    portTimer_->expired = [this] { portAttempt(); };
    retryTimer_ = clock_.timer();
    retryTimer_->expired = [this] { retrySigrok(); };
    window_.run = &run_;
    connect(&run_, &RunEngine::ended, this, [this] { taken(false); });
    connect(&download_, &DownloadEngine::ended, this, [this] { taken(true); });
}

Recorder::~Recorder() {
    device_.reset();
    port_.onReceive = nullptr;
    port_.onFatalError = nullptr;
    port_.close();
}

// ---------------------------------------------------------------- checks

std::optional<int> Recorder::checkField(Field f, const QString& text, const std::function<bool()>& check,
                                         const QString& message) {
    // The program's own check on the option text: a message it shows, or a correction it
    // makes (a value past the upper limit is cut back without a message), is a bad argument.
    parameter_.fields.setText(f, text);
    if (check()) return RecordExit::Arguments;
    if (parameter_.fields.text(f) != text) {
        std::fprintf(error, "tkv-record: %s\n", qUtf8Printable(message));
        return RecordExit::Arguments;
    }
    return std::nullopt;
}

int Recorder::runChecks() {
    if (const std::optional<int> r = checkSeries()) return *r;
    if (const std::optional<int> r = checkOptionFields()) return *r;
    if (const std::optional<int> r = checkStartTime()) return *r;
    if (const std::optional<int> r = checkInstrument()) return *r;
    return RecordExit::Ok;
}

std::optional<int> Recorder::checkSeries() {
    // A folder that exists and can be written.
    const QFileInfo info(opt_.series);
    const QFileInfo folder(info.absolutePath());
    if (info.isDir() || info.fileName().isEmpty()) {
        msg_.ShowError(29);
        return RecordExit::Arguments;
    }
    if (!folder.isDir()) {
        std::fprintf(error, "tkv-record: %s\n", qUtf8Printable(QCoreApplication::translate("TkvRecord", "Der Ordner %1 existiert nicht").arg(folder.filePath())));
        return RecordExit::Arguments;
    }
    if (::access(QFile::encodeName(folder.absoluteFilePath()).constData(), W_OK | X_OK) != 0) {
        std::fprintf(error, "tkv-record: %s\n",
                     qUtf8Printable(QCoreApplication::translate("TkvRecord", "In den Ordner %1 kann nicht geschrieben werden")
                                        .arg(folder.filePath())));
        return RecordExit::Arguments;
    }
    // An existing series is opened (and its values emptied only with --overwrite); a new
    // one starts with the defaults.
    const bool present = files_.name(QDir::cleanPath(info.absoluteFilePath()));
    fresh_ = !present;
    if (present) {
        if (!files_.openFile()) {
            msg_.ShowError(10);
            return RecordExit::Arguments;
        }
        if (QFileInfo(v_.DatName).size() > 0 && !opt_.overwrite) {
            std::fprintf(error, "tkv-record: %s\n",
                         qUtf8Printable(QCoreApplication::translate("TkvRecord", "Die Messreihe %1 enthält Messwerte; --overwrite löscht sie")
                                            .arg(v_.DatName)));
            return RecordExit::Arguments;
        }
    } else {
        files_.newDefaults();
    }
    dialogs_.responseOk = opt_.overwrite;
    return std::nullopt;
}

std::optional<int> Recorder::checkOptionFields() {
    // The fields the options override, checked as the program checks them.
    ParameterChecks& c = parameter_.checks;
    v_.TimeOut = NumText::RoundEven(
        NumText::Val(settings_.read(Settings::General, Settings::TimeOut, QStringLiteral("2000"))));
    parameter_.fields.setText(Field::TimeOut, QString::number(v_.TimeOut));
    if (!opt_.interval.isEmpty()) {
        if (const std::optional<int> r = checkField(Field::IntervallZeit, opt_.interval,
                                                     [&] { return c.CheckIntervallZeit(); }, MeldungText(7, QString())))
            return r;
    }
    // The count and the time-out are cut back without a message.
    if (!opt_.count.isEmpty()) {
        if (const std::optional<int> r = checkField(Field::AnzMesswerte, opt_.count,
                                                     [&] { c.CheckAnzMesswerte(); return false; },
                                                     QCoreApplication::translate("TkvRecord", "Die Anzahl der Messwerte darf zw. 1 und 10000 liegen")))
            return r;
    }
    if (!opt_.timeout.isEmpty()) {
        if (const std::optional<int> r = checkField(Field::TimeOut, opt_.timeout,
                                                     [&] { c.CheckTimeOut(); return false; },
                                                     QCoreApplication::translate("TkvRecord", "Der TimeOut darf zw. 0 und 65000 ms liegen")))
            return r;
    }
    return std::nullopt;
}

std::optional<int> Recorder::checkStartTime() {
    if (opt_.start.isEmpty() || opt_.start == QLatin1String("now")) return std::nullopt;
    const std::optional<StartEntry> m = startRead(opt_.start);
    if (!m) {
        msg_.ShowError(16);
        return RecordExit::Arguments;
    }
    OptionFields& f = parameter_.fields;
    const QDate today = clock_.now().date();
    f.setText(Field::Day, m->day.isEmpty() ? NumText::Pattern(today.day(), 2) : m->day);
    f.setText(Field::Month, m->month.isEmpty() ? NumText::Pattern(today.month(), 2) : m->month);
    f.setText(Field::Year, m->year.isEmpty() ? NumText::Pattern(today.year(), 4) : m->year);
    f.setText(Field::Std, m->std);
    f.setText(Field::Min, m->min);
    if (parameter_.CheckStartDatum() || parameter_.CheckStartZeit()) return RecordExit::Arguments;
    if (!QDate(m->year.isEmpty() ? today.year() : m->year.toInt(),
               m->month.isEmpty() ? today.month() : m->month.toInt(),
               m->day.isEmpty() ? today.day() : m->day.toInt()).isValid()) {
        msg_.ShowError(15);
        return RecordExit::Arguments;
    }
    return std::nullopt;
}

std::optional<int> Recorder::checkSigrok() {
    QString text;
    parseSigrokType(opt_.sigrok, sigrok_, text);   // checked with the options
    if (!opt_.channels.isEmpty()) parseSigrokChannels(opt_.channels, sigrok_.channels, text);
    sigrokModule_ = loadSigrokModule(text);
    if (!sigrokModule_) {
        std::fprintf(error, "tkv-record: %s\n", qUtf8Printable(text));
        return RecordExit::Module;
    }
    const QStringList drivers = sigrokModule_->drivers();
    if (!drivers.contains(sigrok_.driver)) {
        std::fprintf(error, "tkv-record: %s\n",
                     qUtf8Printable(QCoreApplication::translate("TkvRecord", "Der sigrok-Treiber \"%1\" ist nicht installiert "
                                                                             "(sigrok-cli -L nennt die installierten)")
                                        .arg(sigrok_.driver)));
        return RecordExit::Arguments;
    }
    v_.GerTyp = QStringLiteral("sigrok: ") + sigrok_.driver;
    v_.GerTypTitel = v_.GerTyp;
    return std::nullopt;
}

std::optional<int> Recorder::checkInstrument() {
    if (!opt_.sigrok.isEmpty()) return checkSigrok();
    v_.GerTyp = opt_.type.isEmpty() ? settings_.read(Settings::General, Settings::Active, QStringLiteral("kein"))
                                   : opt_.type;
    if (v_.GerTyp != PortSettings::TypeQX9100 && v_.GerTyp != PortSettings::TypeQX8100 &&
        v_.GerTyp != PortSettings::TypeOther) {
        std::fprintf(error, "tkv-record: %s\n",
                     qUtf8Printable(QCoreApplication::translate("TkvRecord", "Unbekannter Messgerätetyp \"%1\" (%2, %3, %4; --type)")
                                        .arg(v_.GerTyp, PortSettings::TypeQX9100, PortSettings::TypeQX8100,
                                             PortSettings::TypeOther)));
        return RecordExit::Arguments;
    }
    v_.GerTypTitel = v_.GerTyp;
    NoDevicesDialog noDialog;
    if (!PortSettings::ReadPortSettings(ctx_, noDialog)) return RecordExit::Arguments;
    if (opt_.com > 0) v_.ComPortNr = opt_.com;
    if (!opt_.port.isEmpty()) {
        struct stat st {};
        const QByteArray path = QFile::encodeName(opt_.port);
        if (::stat(path.constData(), &st) == 0 && !S_ISCHR(st.st_mode)) {
            std::fprintf(error, "tkv-record: %s\n",
                         qUtf8Printable(QCoreApplication::translate("TkvRecord", "%1 ist keine serielle Schnittstelle").arg(opt_.port)));
            return RecordExit::Arguments;
        }
        if (v_.ComPortNr <= 0) v_.ComPortNr = 1;
        settings_.overlayPort(v_.ComPortNr, opt_.port);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- port

void Recorder::openPort() {
    if (sigrokModule_) {
        trySigrok(true);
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
        take();
        return;
    }
    output_.reportLine(QCoreApplication::translate("TkvRecord", "Warte auf die Schnittstelle %1: %2")
                     .arg(PortDevices::PortLabel(settings_, v_.ComPortNr), PortSettings::FailureText(port_)));
    waitsForPort_ = true;
    portSinceMs_ = clock_.monotonicMs();
    portTimer_->start(1000);
}

void Recorder::portAttempt() {
    if (!waitsForPort_) return;
    if (sigrokModule_) {
        trySigrok(false);
        return;
    }
    if (port_.open()) {
        waitsForPort_ = false;
        output_.reportLine(QCoreApplication::translate("TkvRecord", "Schnittstelle geöffnet"));
        watchers_.portChanged(true, port_.deviceName(port_.portNumber()));
        take();
        return;
    }
    const std::int64_t limitMs = std::int64_t(opt_.waitPort * 1000);
    if (limitMs > 0 && clock_.monotonicMs() - portSinceMs_ >= limitMs) {
        waitsForPort_ = false;
        std::fprintf(error, "tkv-record: %s\n", qUtf8Printable(MeldungText(31, QString())));
        endWith(RecordExit::NoPort);
        return;
    }
    portTimer_->start(1000);
}

void Recorder::trySigrok(bool first) {
    SigrokFailure reason = SigrokFailure::None;
    QString text;
    std::unique_ptr<SigrokInstrument> g =
        sigrokModule_->open(sigrok_.driver, sigrok_.conn, sigrok_.serialcomm, reason, text);
    if (!g) {
        waitForPort(first, text);
        return;
    }
    waitsForPort_ = false;
    const QStringList has = g->channels();
    const QStringList channels = sigrok_.channels.isEmpty() ? QStringList{has.value(0)} : sigrok_.channels;
    const QString missing = missingSigrokChannel(channels, has);
    if (!missing.isEmpty()) {
        std::fprintf(error, "tkv-record: %s\n", qUtf8Printable(missing));
        endWith(RecordExit::Arguments);
        return;
    }
    sigrokFeed_.setChannels(channels);
    sigrokFeed_.setDriver(sigrok_.driver);
    sigrok_.channels = channels;  // the same ones after a reopening
    if (!startSigrok(std::move(g), text)) {
        std::fprintf(error, "tkv-record: %s\n", qUtf8Printable(text));
        endWith(RecordExit::NoPort);
        return;
    }
    if (!first) output_.reportLine(QCoreApplication::translate("TkvRecord", "Schnittstelle geöffnet"));
    watchers_.portChanged(true, sigrok_.conn);
    take();
}

bool Recorder::startSigrok(std::unique_ptr<SigrokInstrument> g, QString& error) {
    const bool ok = g->start([this](const SigrokMeasurement& m) { sigrokFeed_.take(m); },
                             [this](const QString& text) { sigrokLost(text); }, error);
    if (ok) device_ = std::move(g);
    return ok;
}

void Recorder::sigrokLost(const QString&) {
    if (done_) return;
    watchers_.portChanged(false, sigrok_.conn);   // "… nicht mehr verfügbar, sie wird neu geöffnet"
    // Called from the instrument's own relay: it goes once that call has returned.
    QTimer::singleShot(0, this, [this] {
        device_.reset();
        if (!done_) retryTimer_->start(2000);
    });
}

void Recorder::retrySigrok() {
    if (done_ || device_) return;
    SigrokFailure reason = SigrokFailure::None;
    QString text;
    std::unique_ptr<SigrokInstrument> g =
        sigrokModule_->open(sigrok_.driver, sigrok_.conn, sigrok_.serialcomm, reason, text);
    if (g && missingSigrokChannel(sigrok_.channels, g->channels()).isEmpty() && startSigrok(std::move(g), text)) {
        watchers_.portChanged(true, sigrok_.conn);   // "wieder verbunden" with the next reading
        return;
    }
    retryTimer_->start(2000);
}

void Recorder::waitForPort(bool first, const QString& reason) {
    if (first) {
        output_.reportLine(QCoreApplication::translate("TkvRecord", "Warte auf die Schnittstelle %1: %2").arg(sigrok_.conn, reason));
        waitsForPort_ = true;
        portSinceMs_ = clock_.monotonicMs();
    } else {
        const std::int64_t limitMs = std::int64_t(opt_.waitPort * 1000);
        if (limitMs > 0 && clock_.monotonicMs() - portSinceMs_ >= limitMs) {
            waitsForPort_ = false;
            std::fprintf(error, "tkv-record: %s\n", qUtf8Printable(MeldungText(31, QString())));
            endWith(RecordExit::NoPort);
            return;
        }
    }
    portTimer_->start(1000);
}

// ---------------------------------------------------------------- run and download

void Recorder::start() {
    dialogs_.target = error;  // the messages go where the recorder's other lines go
    const int r = runChecks();
    if (r != RecordExit::Ok) {
        endWith(r);
        return;
    }
    openPort();
}

void Recorder::take() {
    if (ended_) {
        endWith(RecordExit::Ok);
        return;
    }
    if (fresh_ && !files_.create()) {
        msg_.ShowError(30);
        endWith(RecordExit::WriteError);
        return;
    }
    // A header whose values file is gone: the values go into a new, empty one (the run and
    // the download empty only a values file that is there, and would end without a word).
    if (!fresh_ && !QFileInfo::exists(v_.DatName)) {
        if (files_.OpenDatFile(DatAnhaengen) == -1) {     // created when missing
            msg_.ShowError(33);
            endWith(RecordExit::WriteError);
            return;
        }
        files_.CloseDatFile();
    }
    errorBefore_ = dialogs_.errorBoxes;
    if (opt_.download) startDownload();
    else measure();
}

void Recorder::measure() {
    silence_.startWatching();
    if (opt_.start == QLatin1String("now")) {
        run_.startImmediately();
    } else {
        // The timed start: a start time that has passed starts at once.
        run_.startWithTime();
        if (v_.WarteAufStartZeit) {
            tmMinute_->start(10000);
            run_.tmMinuteTick();
        }
    }
}

void Recorder::startDownload() {
    if (!download_.prepare()) {
        endWith(RecordExit::WriteError);
        return;
    }
    output_.reportLine(PanelKey());
    download_.DownloadDaten();
}

void Recorder::taken(bool download) {
    if (done_) return;
    tmMinute_->stop();
    if (download) {
        std::fprintf(off, "%d\n", v_.AnzMesswerte);
        std::fflush(off);
    } else {
        output_.lineEnd();
    }
    const bool faulty = files_.writeError() || dialogs_.errorBoxes != errorBefore_;
    endWith(faulty ? RecordExit::WriteError : RecordExit::Ok);
}

void Recorder::endWith(int code) {
    if (done_) return;
    done_ = true;
    if (device_) device_->stop();   // no reading after the end
    retryTimer_->stop();
    emit done(code);
}

void Recorder::end() {
    ended_ = true;
    if (waitsForPort_) {
        waitsForPort_ = false;
        portTimer_->stop();
        endWith(RecordExit::Ok);
    } else if (download_.running()) {
        download_.cancel();
    } else if (v_.MessungLaeuft || v_.WarteAufStartZeit) {
        run_.stopButton();
    }
}
