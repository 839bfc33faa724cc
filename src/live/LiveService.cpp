#include "live/LiveService.h"

#include "live/LiveJson.h"
#include "live/Metriken.h"

#include <QFile>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>
#include <QtHttpServer/QHttpServerRequest>

#include <utility>

using Status = QHttpServerResponder::StatusCode;

struct LiveService::Antwort {
    Status status = Status::Ok;
    QByteArray typ = "text/plain; charset=utf-8";
    QByteArray inhalt;
    std::vector<std::pair<QByteArray, QByteArray>> kopf;
    bool schliessen = false;
};

namespace {

QByteArray ereignis(const char* name, const QByteArray& json) {
    return QByteArray("event: ") + name + "\ndata: " + json + "\n\n";
}

QByteArray datei(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The static parts of the page, by path.
struct Teil {
    const char* pfad;
    const char* datei;
    const char* typ;
};
const Teil kTeile[] = {
    {"/seite.js", ":/live/seite.js", "text/javascript; charset=utf-8"},
    {"/seite.css", ":/live/seite.css", "text/css; charset=utf-8"},
    {"/dygraph.min.js", ":/live/dygraph.min.js", "text/javascript; charset=utf-8"},
    {"/dygraph.min.css", ":/live/dygraph.min.css", "text/css; charset=utf-8"},
};

}  // namespace

LiveService::LiveService(const V& v, Clock& clock, const LiveEinstellung& einstellung, const LiveGrenzen& grenzen,
                         QObject* parent)
    : QAbstractHttpServer(parent),
      stand_(v),
      einstellung_(einstellung),
      grenzen_(grenzen),
      clock_(clock),
      herzschlag_(clock.timer()) {
    herzschlag_->expired = [this] {
        herzschlag_->start(grenzen_.herzschlagMs);
        senden(QByteArrayLiteral(":\n\n"));
    };
    // The HTTP server hands requests to upgrade to a WebSocket over; none is served here.
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        while (hasPendingWebSocketConnections()) {
            std::unique_ptr<QWebSocket> ws = nextPendingWebSocketConnection();
            if (ws) ws->abort();
        }
    });
}

LiveService::~LiveService() {
    // The last state (a run that just ended) still goes out to the streams, as far as
    // their sockets take it without waiting.
    if (zustandFaellig_ && !stroeme_.empty()) senden(ereignis("state", zustandJson(stand_, QDateTime::currentDateTime())));
    for (auto& s : stroeme_) {
        if (!s) continue;
        s->flush();
        s->disconnectFromHost();
    }
}

bool LiveService::starten(QString& fehler) {
    auto* tcp = new LiveConnections(grenzen_, clock_, this);
    if (!tcp->listen(einstellung_.wo.adresse, einstellung_.wo.port)) {
        const QString wo = AdresseText(einstellung_.wo.adresse, einstellung_.wo.port);
        if (tcp->serverError() == QAbstractSocket::AddressInUseError) {
            fehler = QStringLiteral("Adresse belegt: ") + wo;
        } else {
            fehler = QStringLiteral("Die Fernanzeige kann %1 nicht öffnen: %2").arg(wo, tcp->errorString());
        }
        delete tcp;
        return false;
    }
    tcp_ = tcp;
    bind(tcp_);
    return true;
}

quint16 LiveService::port() const { return tcp_ ? tcp_->serverPort() : 0; }

QString LiveService::adresse() const {
    return tcp_ ? AdresseText(tcp_->serverAddress(), tcp_->serverPort()) : QString();
}

int LiveService::stroeme() const {
    int n = 0;
    for (const auto& s : stroeme_) n += s ? 1 : 0;
    return n;
}

// ---- the watcher ----

void LiveService::reading(const Reading& a) {
    stand_.reading(a);
    if (!stroeme_.empty()) senden(ereignis("reading", ablesungJson(a)));
}

void LiveService::instrumentSilent(bool stumm, const QDateTime& seit) {
    stand_.instrumentSilent(stumm, seit);
    zustandBald();
}

void LiveService::portChanged(bool offen, const QString& text) {
    stand_.portChanged(offen, text);
    zustandBald();
}

void LiveService::runStateChanged(const RunStatus& s) {
    stand_.runStateChanged(s);
    zustandBald();
}

void LiveService::valueRecorded(const RecordedValue& w) {
    stand_.valueRecorded(w);
    if (!stroeme_.empty()) senden(ereignis("value", wertJson(w, stand_.zweiKanal())));
    zustandBald();
}

void LiveService::conditionMet(const ConditionHit& t) {
    stand_.conditionMet(t);
    zustandBald();
}

void LiveService::zustandBald() {
    if (zustandFaellig_ || stroeme_.empty()) return;
    zustandFaellig_ = true;
    QTimer::singleShot(0, this, [this] {
        zustandFaellig_ = false;
        if (!stroeme_.empty()) senden(ereignis("state", zustandJson(stand_, QDateTime::currentDateTime())));
    });
}

void LiveService::senden(const QByteArray& nachricht) {
    for (auto& s : stroeme_) {
        if (!s) continue;
        if (s->state() != QAbstractSocket::ConnectedState) {
            s = nullptr;
            continue;
        }
        s->write(nachricht);
        if (s->bytesToWrite() > grenzen_.rueckstauMax) {
            // The client does not read: it goes, the others go on.
            QTcpSocket* weg = s;
            s = nullptr;
            weg->abort();
        }
    }
    stroeme_.erase(std::remove(stroeme_.begin(), stroeme_.end(), nullptr), stroeme_.end());
    if (stroeme_.empty()) herzschlag_->stop();
}

// ---- HTTP ----

bool LiveService::erlaubt(const QHttpServerRequest& r) const {
    if (einstellung_.token.isEmpty()) return true;
    for (const auto& kopf : r.headers()) {
        if (kopf.first.compare("authorization", Qt::CaseInsensitive) != 0) continue;
        const QByteArray wert = kopf.second.trimmed();
        if (wert.size() > 7 && wert.left(7).compare("bearer ", Qt::CaseInsensitive) == 0 &&
            TokenGleich(wert.mid(7).trimmed(), einstellung_.token)) {
            return true;
        }
    }
    const QUrlQuery q(r.url());
    return q.hasQueryItem(QStringLiteral("token")) &&
           TokenGleich(q.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toUtf8(), einstellung_.token);
}

bool LiveService::hostAllowed(const QHttpServerRequest& r, const QTcpSocket* socket) const {
    QByteArray host;
    int count = 0;
    for (const auto& kopf : r.headers()) {
        if (kopf.first.compare("host", Qt::CaseInsensitive) != 0) continue;
        host = kopf.second;
        ++count;
    }
    return count == 1 && HostAllowed(host, einstellung_.wo.adresse, socket->localAddress());
}

QByteArray LiveService::seite() const {
    QByteArray html = datei(QStringLiteral(":/live/index.html"));
    const QString name = stand_.lauf().messreihe.isEmpty() ? QStringLiteral("Fernanzeige")
                                                           : reihenName(stand_.lauf().messreihe);
    html.replace("{{TITEL}}", name.toHtmlEscaped().toUtf8());
    const QByteArray q = einstellung_.token.isEmpty()
                             ? QByteArray()
                             : "?token=" + QUrl::toPercentEncoding(QString::fromLatin1(einstellung_.token));
    html.replace("{{Q}}", q);
    return html;
}

bool LiveService::handleRequest(const QHttpServerRequest& r, QTcpSocket* socket) {
    Antwort a;
    const auto methode = r.method();
    const bool head = methode == QHttpServerRequest::Method::Head;
    const QString pfad = r.url().path(QUrl::FullyEncoded);
    QHttpServerResponder antwort = makeResponder(r, socket);
    if (einstellung_.token.isEmpty() && !hostAllowed(r, socket)) {
        a.status = Status::Forbidden;
        a.inhalt = "Fremder Host-Name: ohne Schl\xc3\xbcssel antwortet die Fernanzeige nur unter localhost "
                   "oder ihrer IP-Adresse.\n";
        a.schliessen = true;
    } else if (methode != QHttpServerRequest::Method::Get && !head) {
        a.status = Status::MethodNotAllowed;
        a.inhalt = "Nur GET und HEAD.\n";
        a.kopf.emplace_back("Allow", "GET, HEAD");
        a.schliessen = true;
    } else if (!erlaubt(r)) {
        a.status = Status::Unauthorized;
        a.inhalt = "Schl\xc3\xbcssel fehlt oder falsch.\n";
        a.kopf.emplace_back("WWW-Authenticate", "Bearer realm=\"TKV\"");
        a.schliessen = true;
    } else if (pfad == QLatin1String("/api/events") && !head) {
        stromOeffnen(antwort, socket);
        return true;
    } else if (pfad == QLatin1String("/") || pfad == QLatin1String("/index.html")) {
        a.typ = "text/html; charset=utf-8";
        a.inhalt = seite();
        a.kopf.emplace_back("Content-Security-Policy",
                            "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
                            "frame-ancestors 'none'");
    } else if (pfad == QLatin1String("/metrics")) {
        a.typ = "text/plain; version=0.0.4; charset=utf-8";
        a.inhalt = metrikText(stand_, QDateTime::currentDateTime());
    } else if (pfad == QLatin1String("/api/state")) {
        a.typ = "application/json";
        a.inhalt = zustandJson(stand_, QDateTime::currentDateTime());
    } else if (pfad == QLatin1String("/api/values.csv")) {
        a.typ = "text/csv; charset=utf-8";
        a.inhalt = stand_.csv();
    } else if (pfad == QLatin1String("/api/events")) {
        a.typ = "text/event-stream; charset=utf-8";
    } else {
        a.status = Status::NotFound;
        a.inhalt = "Nicht gefunden.\n";
        for (const Teil& t : kTeile) {
            if (pfad == QLatin1String(t.pfad)) {
                a.status = Status::Ok;
                a.typ = t.typ;
                a.inhalt = datei(QString::fromLatin1(t.datei));
            }
        }
    }
    for (const auto& kopf : r.headers()) {
        if (kopf.first.compare("connection", Qt::CaseInsensitive) == 0 &&
            kopf.second.trimmed().compare("close", Qt::CaseInsensitive) == 0) {
            a.schliessen = true;
        }
    }
    antwort.writeStatusLine(a.status);
    antwort.writeHeader("Content-Type", a.typ);
    antwort.writeHeader("Content-Length", QByteArray::number(a.inhalt.size()));
    antwort.writeHeader("Cache-Control", "no-store");
    antwort.writeHeader("X-Content-Type-Options", "nosniff");
    for (const auto& [name, wert] : a.kopf) antwort.writeHeader(name, wert);
    if (a.schliessen) antwort.writeHeader("Connection", "close");
    antwort.writeBody(head ? QByteArray() : a.inhalt);
    if (a.schliessen) socket->disconnectFromHost();
    return true;
}

void LiveService::stromOeffnen(QHttpServerResponder& r, QTcpSocket* socket) {
    r.writeStatusLine(Status::Ok);
    r.writeHeader("Content-Type", "text/event-stream; charset=utf-8");
    r.writeHeader("Cache-Control", "no-store");
    r.writeHeader("X-Content-Type-Options", "nosniff");
    r.writeHeader("Connection", "close");
    // The client that connects mid-run hears the state first.
    r.writeBody("retry: 2000\n\n" + ereignis("state", zustandJson(stand_, QDateTime::currentDateTime())));
    // What the kernel holds for a client that does not read stays small, so such a client
    // is noticed (and dropped) after little more than rueckstauMax.
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 32 * 1024);
    stroeme_.emplace_back(socket);
    if (!herzschlag_->isActive()) herzschlag_->start(grenzen_.herzschlagMs);
}

void LiveService::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) { socket->disconnectFromHost(); }
