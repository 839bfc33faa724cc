#include "files/core/ItemReader.h"

#include "base/core/NumText.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

// A whole number item: optional sign, digits with at most one ".", at least one digit,
// optionally an exponent ("1.5E3"). Anything else is no number.
bool isNumberText(const char* s, qsizetype n) {
    qsizetype i = 0;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    bool digit = false;
    while (i < n && s[i] >= '0' && s[i] <= '9') { ++i; digit = true; }
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') { ++i; digit = true; }
    }
    if (!digit) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        bool expDigit = false;
        while (i < n && s[i] >= '0' && s[i] <= '9') { ++i; expDigit = true; }
        if (!expDigit) return false;
    }
    return i == n;
}

}  // namespace

ItemReader::ItemReader(QByteArray data) : data_(std::move(data)) {}

bool ItemReader::openFile(const QString& path) {
    data_.clear();
    pos_ = 0;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return false;
    data_ = std::move(bytes);
    return true;
}

void ItemReader::skipBlanks() {
    while (pos_ < data_.size() && isBlank(data_.at(pos_))) ++pos_;
}

void ItemReader::consumeLineEnd() {
    if (pos_ >= data_.size()) return;
    if (data_.at(pos_) == '\r') {
        ++pos_;
        if (pos_ < data_.size() && data_.at(pos_) == '\n') ++pos_;
    } else if (data_.at(pos_) == '\n') {
        ++pos_;
    }
}

void ItemReader::skipRestOfItem() {
    while (pos_ < data_.size() && data_.at(pos_) != ',' && !isLineEnd(data_.at(pos_))) ++pos_;
    if (pos_ >= data_.size()) return;
    if (data_.at(pos_) == ',') ++pos_;
    else consumeLineEnd();
}

bool ItemReader::readNumber(double& value) {
    skipBlanks();
    if (atEnd()) return false;
    const char first = data_.at(pos_);
    if (isLineEnd(first)) {  // empty line or nothing after the last comma
        consumeLineEnd();
        value = 0;
        return true;
    }
    if (first == ',') {  // empty item
        ++pos_;
        value = 0;
        return true;
    }
    const qsizetype start = pos_;
    while (pos_ < data_.size()) {
        const char c = data_.at(pos_);
        if (c == ',' || isBlank(c) || isLineEnd(c)) break;
        ++pos_;
    }
    const qsizetype len = pos_ - start;
    // A number ended by blanks: the comma or line end behind them still belongs to it.
    skipBlanks();
    if (pos_ < data_.size()) {
        if (data_.at(pos_) == ',') ++pos_;
        else if (isLineEnd(data_.at(pos_))) consumeLineEnd();
    }
    const char* text = data_.constData() + start;
    if (!isNumberText(text, len)) return false;
    // Correctly rounded and without a copy of the item (a values file has 20 000 of them).
    const char* const end = text + len;
    if (*text == '+') ++text;
    double d = 0;
    const std::from_chars_result r = std::from_chars(text, end, d);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(d)) return false;
    value = d;
    return true;
}

bool ItemReader::readInt16(int& value) {
    double d = 0;
    if (!readNumber(d)) return false;
    if (d < -32768.5 || d > 32767.5) return false;
    const int32_t r = NumText::RoundEven(d);
    if (r < -32768 || r > 32767) return false;
    value = int(r);
    return true;
}

bool ItemReader::readText(QString& value) {
    skipBlanks();
    if (atEnd()) return false;
    const char first = data_.at(pos_);
    if (isLineEnd(first)) {
        consumeLineEnd();
        value.clear();
        return true;
    }
    if (first == '"') {
        const qsizetype start = ++pos_;
        while (pos_ < data_.size() && data_.at(pos_) != '"' && !isLineEnd(data_.at(pos_))) ++pos_;
        value = TextCodec::FromCp1252(data_.mid(start, pos_ - start));
        if (pos_ < data_.size() && data_.at(pos_) == '"') ++pos_;
        skipRestOfItem();
        return true;
    }
    const qsizetype start = pos_;
    while (pos_ < data_.size() && data_.at(pos_) != ',' && !isLineEnd(data_.at(pos_))) ++pos_;
    value = TextCodec::FromCp1252(data_.mid(start, pos_ - start));
    skipRestOfItem();
    return true;
}
