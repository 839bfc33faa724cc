#include "live/LiveLanguage.h"

#include "base/core/EnglishText.h"

namespace {

const char kName[] = "accept-language:";

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

QByteArrayView trimmed(QByteArrayView v) {
    while (!v.isEmpty() && blank(v.front())) v = v.sliced(1);
    while (!v.isEmpty() && blank(v.back())) v.chop(1);
    return v;
}

// "q=0.8" → 800; a weight not understood is -1 (the entry is passed over).
int weight(QByteArrayView parameters) {
    int q = 1000;
    while (!parameters.isEmpty()) {
        const qsizetype semi = parameters.indexOf(';');
        const QByteArrayView p = trimmed(semi < 0 ? parameters : parameters.first(semi));
        parameters = semi < 0 ? QByteArrayView() : parameters.sliced(semi + 1);
        if (p.size() < 2 || lower(p[0]) != 'q' || p[1] != '=') continue;
        const QByteArrayView n = trimmed(p.sliced(2));
        // 0, 1, 0.xyz or 1.000: at most three decimals.
        if (n.isEmpty() || n.size() > 5 || (n[0] != '0' && n[0] != '1')) return -1;
        q = (n[0] - '0') * 1000;
        if (n.size() > 1) {
            if (n[1] != '.') return -1;
            int scale = 100;
            for (qsizetype i = 2; i < n.size(); ++i, scale /= 10) {
                if (n[i] < '0' || n[i] > '9') return -1;
                q += (n[i] - '0') * scale;
            }
        }
        if (q > 1000) return -1;
    }
    return q;
}

}  // namespace

bool AnswerInEnglish(QByteArrayView acceptLanguage) {
    QByteArrayView rest = acceptLanguage.first(qMin(acceptLanguage.size(), AcceptLanguageMax));
    int best = 0;
    bool english = false;
    for (int entries = 0; !rest.isEmpty() && entries < AcceptLanguageEntries; ++entries) {
        const qsizetype comma = rest.indexOf(',');
        const QByteArrayView entry = comma < 0 ? rest : rest.first(comma);
        rest = comma < 0 ? QByteArrayView() : rest.sliced(comma + 1);
        const qsizetype semi = entry.indexOf(';');
        const QByteArrayView tag = trimmed(semi < 0 ? entry : entry.first(semi));
        const int q = semi < 0 ? 1000 : weight(entry.sliced(semi + 1));
        if (tag.isEmpty() || q <= best) continue;   // the first of equals stays
        best = q;
        english = tag.size() >= 2 && lower(tag[0]) == 'e' && lower(tag[1]) == 'n' && (tag.size() == 2 || tag[2] == '-' || tag[2] == '_');
    }
    return english;
}

QByteArray AnswerText(bool english, const char* source) {
    return (english ? EnglishText("LiveService", source) : QString::fromUtf8(source)).toUtf8();
}

void AcceptLanguageScanner::add(char c) {
    if (c == '\n') {
        if (inValue_) found_ = true;
        inValue_ = false;
        lineStart_ = !found_;
        matched_ = 0;
        return;
    }
    if (inValue_) {
        // The blanks before the value are not kept: they would take its room.
        if (value_.size() < AcceptLanguageMax && !(value_.isEmpty() && blank(c))) value_ += c;
        return;
    }
    if (!lineStart_) return;
    if (lower(c) == kName[matched_]) {
        if (++matched_ == int(sizeof kName - 1)) inValue_ = true;
    } else {
        lineStart_ = false;   // another line: passed over to its end
    }
}
