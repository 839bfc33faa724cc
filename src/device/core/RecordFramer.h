#pragma once
// Turns the instrument's characters into records, one character at a time.
// A record starts at "T" and ends at a line feed; a carriage return only pauses the
// reading (the line feed after it completes the record). Characters before a "T" are
// dropped, and a record that grows past 21 characters is thrown away together with the
// character that overflowed it; reading then restarts at the next "T".

#include <QByteArray>

class RecordFramer {
public:
    static constexpr int kMaxLength = 21;   // longest record kept, "T" up to the line end

    enum class Step {
        Continue,   // character taken (or dropped); keep reading
        Record,     // line feed: record() holds the finished record, the buffer is empty again
        Pause,      // carriage return: stop reading for now, the buffer is unchanged
    };

    Step push(unsigned char c) {
        if (c == '\n') {
            record_ = buffer_;
            buffer_.clear();
            return Step::Record;
        }
        if (c == '\r') return Step::Pause;
        if (buffer_.size() > kMaxLength - 1) {
            buffer_.clear();   // overflow: the record and this character are dropped
        } else if (!buffer_.isEmpty()) {
            buffer_.append(char(c));
        } else if (c == 'T') {
            buffer_.append('T');
        }
        return Step::Continue;
    }

    // The record being assembled (EmpfangsSatz).
    const QByteArray& buffer() const { return buffer_; }
    void setBuffer(const QByteArray& b) { buffer_ = b.left(kMaxLength); }
    void clear() { buffer_.clear(); }

    // The record finished by the last line feed.
    const QByteArray& record() const { return record_; }

    // Feeds a whole chunk and hands every finished record to onRecord(const QByteArray&).
    template <typename F>
    void feed(const char* data, qsizetype size, F&& onRecord) {
        for (qsizetype i = 0; i < size; ++i)
            if (push(static_cast<unsigned char>(data[i])) == Step::Record) onRecord(record_);
    }

private:
    QByteArray buffer_;
    QByteArray record_;
};
