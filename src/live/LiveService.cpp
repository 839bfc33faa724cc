#include "live/LiveService.h"

#include "live/LiveJson.h"
#include "live/LiveLanguage.h"
#include "live/Metrics.h"

#include <QCoreApplication>
#include <QFile>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>
#include <QtHttpServer/QHttpServerRequest>

#include <utility>

using Status = QHttpServerResponder::StatusCode;

struct LiveService::Response {
    Status status = Status::Ok;
    QByteArray type = "text/plain; charset=utf-8";
    QByteArray content;
    std::vector<std::pair<QByteArray, QByteArray>> header;
    bool closeDialog = false;
};

namespace {

QByteArray eventFrame(const char* name, const QByteArray& json) {
    return QByteArray("event: ") + name + "\ndata: " + json + "\n\n";
}

QByteArray file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The static parts of the page, by path.
struct Part {
    const char* path;
    const char* file;
    const char* type;
};
const Part kParts[] = {
    {"/seite.js", ":/live/seite.js", "text/javascript; charset=utf-8"},
    {"/seite.css", ":/live/seite.css", "text/css; charset=utf-8"},
    {"/dygraph.min.js", ":/live/dygraph.min.js", "text/javascript; charset=utf-8"},
    {"/dygraph.min.css", ":/live/dygraph.min.css", "text/css; charset=utf-8"},
};

}  // namespace

LiveService::LiveService(const V& v, Clock& clock, const LiveSetting& setting, const LiveLimits& limits,
                         QObject* parent)
    : QAbstractHttpServer(parent),
      state_(v),
      setting_(setting),
      limits_(limits),
      clock_(clock),
      heartbeat_(clock.timer()) {
    heartbeat_->expired = [this] {
        heartbeat_->start(limits_.heartbeatMs);
        send(QByteArrayLiteral(":\n\n"));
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
    if (stateDue_ && !streams_.empty()) send(eventFrame("state", stateJson(state_, QDateTime::currentDateTime())));
    for (auto& s : streams_) {
        if (!s) continue;
        s->flush();
        s->disconnectFromHost();
    }
}

bool LiveService::start(QString& error) {
    auto* tcp = new LiveConnections(limits_, clock_, this);
    if (!tcp->listen(setting_.where.address, setting_.where.port)) {
        const QString where = AddressText(setting_.where.address, setting_.where.port);
        if (tcp->serverError() == QAbstractSocket::AddressInUseError) {
            error = QCoreApplication::translate("LiveService", "Adresse belegt: ") + where;
        } else {
            error = QCoreApplication::translate("LiveService", "Die Fernanzeige kann %1 nicht öffnen: %2").arg(where, tcp->errorString());
        }
        delete tcp;
        return false;
    }
    tcp_ = tcp;
    bind(tcp_);
    return true;
}

quint16 LiveService::port() const { return tcp_ ? tcp_->serverPort() : 0; }

QString LiveService::address() const {
    return tcp_ ? AddressText(tcp_->serverAddress(), tcp_->serverPort()) : QString();
}

int LiveService::streams() const {
    int n = 0;
    for (const auto& s : streams_) n += s ? 1 : 0;
    return n;
}

// ---- the watcher ----

void LiveService::reading(const Reading& a) {
    state_.reading(a);
    if (!streams_.empty()) send(eventFrame("reading", readingJson(a)));
}

void LiveService::instrumentSilent(bool silent, const QDateTime& since) {
    state_.instrumentSilent(silent, since);
    stateSoon();
}

void LiveService::portChanged(bool open, const QString& text) {
    state_.portChanged(open, text);
    stateSoon();
}

void LiveService::runStateChanged(const RunStatus& s) {
    state_.runStateChanged(s);
    stateSoon();
}

void LiveService::valueRecorded(const RecordedValue& w) {
    state_.valueRecorded(w);
    if (!streams_.empty()) send(eventFrame("value", valueJson(w, state_.twoChannel())));
    stateSoon();
}

void LiveService::conditionMet(const ConditionHit& t) {
    state_.conditionMet(t);
    stateSoon();
}

void LiveService::stateSoon() {
    if (stateDue_ || streams_.empty()) return;
    stateDue_ = true;
    QTimer::singleShot(0, this, [this] {
        stateDue_ = false;
        if (!streams_.empty()) send(eventFrame("state", stateJson(state_, QDateTime::currentDateTime())));
    });
}

void LiveService::send(const QByteArray& note) {
    for (auto& s : streams_) {
        if (!s) continue;
        if (s->state() != QAbstractSocket::ConnectedState) {
            s = nullptr;
            continue;
        }
        s->write(note);
        if (s->bytesToWrite() > limits_.backlogMax) {
            // The client does not read: it goes, the others go on.
            QTcpSocket* gone = s;
            s = nullptr;
            gone->abort();
        }
    }
    streams_.erase(std::remove(streams_.begin(), streams_.end(), nullptr), streams_.end());
    if (streams_.empty()) heartbeat_->stop();
}

// ---- HTTP ----

bool LiveService::allowed(const QHttpServerRequest& r) const {
    if (setting_.token.isEmpty()) return true;
    for (const auto& header : r.headers()) {
        if (header.first.compare("authorization", Qt::CaseInsensitive) != 0) continue;
        const QByteArray wert = header.second.trimmed();
        if (wert.size() > 7 && wert.left(7).compare("bearer ", Qt::CaseInsensitive) == 0 &&
            TokenEqual(wert.mid(7).trimmed(), setting_.token)) {
            return true;
        }
    }
    const QUrlQuery q(r.url());
    return q.hasQueryItem(QStringLiteral("token")) &&
           TokenEqual(q.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toUtf8(), setting_.token);
}

bool LiveService::hostAllowed(const QHttpServerRequest& r, const QTcpSocket* socket) const {
    QByteArray host;
    int count = 0;
    for (const auto& header : r.headers()) {
        if (header.first.compare("host", Qt::CaseInsensitive) != 0) continue;
        host = header.second;
        ++count;
    }
    return count == 1 && HostAllowed(host, setting_.where.address, socket->localAddress());
}

QByteArray LiveService::page() const {
    QByteArray html = file(QStringLiteral(":/live/index.html"));
    const QString name = state_.run().series.isEmpty() ? QStringLiteral("Fernanzeige")
                                                           : seriesName(state_.run().series);
    html.replace("{{TITEL}}", name.toHtmlEscaped().toUtf8());
    const QByteArray q = setting_.token.isEmpty()
                             ? QByteArray()
                             : "?token=" + QUrl::toPercentEncoding(QString::fromLatin1(setting_.token));
    html.replace("{{Q}}", q);
    return html;
}

bool LiveService::handleRequest(const QHttpServerRequest& r, QTcpSocket* socket) {
    Response a;
    const auto method = r.method();
    const bool head = method == QHttpServerRequest::Method::Head;
    const QString path = r.url().path(QUrl::FullyEncoded);
    QHttpServerResponder response = makeResponder(r, socket);
    // The error bodies in the language the client asks for (the first such header).
    bool english = false;
    for (const auto& header : r.headers()) {
        if (header.first.compare("accept-language", Qt::CaseInsensitive) != 0) continue;
        english = AnswerInEnglish(header.second);
        break;
    }
    auto text = [english](const char* source) { return AnswerText(english, source) + '\n'; };
    if (setting_.token.isEmpty() && !hostAllowed(r, socket)) {
        a.status = Status::Forbidden;
        a.content = text(QT_TRANSLATE_NOOP("LiveService", "Fremder Host-Name: ohne Schlüssel antwortet die Fernanzeige "
                                                          "nur unter localhost oder ihrer IP-Adresse."));
        a.closeDialog = true;
    } else if (method != QHttpServerRequest::Method::Get && !head) {
        a.status = Status::MethodNotAllowed;
        a.content = text(QT_TRANSLATE_NOOP("LiveService", "Nur GET und HEAD."));
        a.header.emplace_back("Allow", "GET, HEAD");
        a.closeDialog = true;
    } else if (!allowed(r)) {
        a.status = Status::Unauthorized;
        a.content = text(QT_TRANSLATE_NOOP("LiveService", "Schlüssel fehlt oder falsch."));
        a.header.emplace_back("WWW-Authenticate", "Bearer realm=\"TKV\"");
        a.closeDialog = true;
    } else if (path == QLatin1String("/api/events") && !head) {
        openStream(response, socket);
        return true;
    } else if (path == QLatin1String("/") || path == QLatin1String("/index.html")) {
        a.type = "text/html; charset=utf-8";
        a.content = page();
        a.header.emplace_back("Content-Security-Policy",
                            "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
                            "frame-ancestors 'none'");
    } else if (path == QLatin1String("/metrics")) {
        a.type = "text/plain; version=0.0.4; charset=utf-8";
        a.content = metricText(state_, QDateTime::currentDateTime());
    } else if (path == QLatin1String("/api/state")) {
        a.type = "application/json";
        a.content = stateJson(state_, QDateTime::currentDateTime());
    } else if (path == QLatin1String("/api/values.csv")) {
        a.type = "text/csv; charset=utf-8";
        a.content = state_.csv();
    } else if (path == QLatin1String("/api/events")) {
        a.type = "text/event-stream; charset=utf-8";
    } else {
        a.status = Status::NotFound;
        a.content = text(QT_TRANSLATE_NOOP("LiveService", "Nicht gefunden."));
        for (const Part& t : kParts) {
            if (path == QLatin1String(t.path)) {
                a.status = Status::Ok;
                a.type = t.type;
                a.content = file(QString::fromLatin1(t.file));
            }
        }
    }
    for (const auto& header : r.headers()) {
        if (header.first.compare("connection", Qt::CaseInsensitive) == 0 &&
            header.second.trimmed().compare("close", Qt::CaseInsensitive) == 0) {
            a.closeDialog = true;
        }
    }
    response.writeStatusLine(a.status);
    response.writeHeader("Content-Type", a.type);
    response.writeHeader("Content-Length", QByteArray::number(a.content.size()));
    response.writeHeader("Cache-Control", "no-store");
    response.writeHeader("X-Content-Type-Options", "nosniff");
    for (const auto& [name, wert] : a.header) response.writeHeader(name, wert);
    if (a.closeDialog) response.writeHeader("Connection", "close");
    response.writeBody(head ? QByteArray() : a.content);
    if (a.closeDialog) socket->disconnectFromHost();
    return true;
}

void LiveService::openStream(QHttpServerResponder& r, QTcpSocket* socket) {
    r.writeStatusLine(Status::Ok);
    r.writeHeader("Content-Type", "text/event-stream; charset=utf-8");
    r.writeHeader("Cache-Control", "no-store");
    r.writeHeader("X-Content-Type-Options", "nosniff");
    r.writeHeader("Connection", "close");
    // The client that connects mid-run hears the state first.
    r.writeBody("retry: 2000\n\n" + eventFrame("state", stateJson(state_, QDateTime::currentDateTime())));
    // What the kernel holds for a client that does not read stays small, so such a client
    // is noticed (and dropped) after little more than backlogMax.
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 32 * 1024);
    streams_.emplace_back(socket);
    if (!heartbeat_->isActive()) heartbeat_->start(limits_.heartbeatMs);
}

void LiveService::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) { socket->disconnectFromHost(); }
