#pragma once
// The language of the live service's answers in words (its error bodies): the one the
// client asks for in Accept-Language. English when the most wanted language (the highest
// q, the first of equals) is "en…", German otherwise, also without the header or with one
// not understood. The header is outside input: only its first AcceptLanguageMax bytes and
// AcceptLanguageEntries entries are read.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

constexpr qsizetype AcceptLanguageMax = 256;
constexpr int AcceptLanguageEntries = 16;

bool AnswerInEnglish(QByteArrayView acceptLanguage);

// A text of the catalogue (context LiveService) in English or German, as UTF-8.
QByteArray AnswerText(bool english, const char* source);

// Finds the first Accept-Language header in a request head as its bytes go by, before the
// head is whole (a head too large or too slow is answered from what came): one byte at a
// time, keeping at most AcceptLanguageMax bytes of the value.
class AcceptLanguageScanner {
public:
    void add(char c);
    // A head ended: the next one is read afresh.
    void reset() { *this = AcceptLanguageScanner(); }
    bool english() const { return AnswerInEnglish(value_); }

private:
    QByteArray value_;
    int matched_ = 0;        // how much of the header's name the line has matched
    bool lineStart_ = true;  // the line so far may still be the header
    bool inValue_ = false;
    bool found_ = false;
};
