#pragma once
// Reads the series and export text files item by item: Windows-1252 bytes, lines ending
// with CR LF (a lone LF or CR ends a line too).
//
// Item rules:
//  - blanks (space, tab) before an item are skipped;
//  - a number item runs to the next comma, blank or line end; "." is its decimal point and
//    a leading sign is allowed; a text that is not a number makes the read fail;
//  - a text item that begins with a double quote runs to the next double quote (at most to
//    the end of its line); the quotes are not part of the value and the rest of the line up
//    to the next comma or line end is skipped; any other text item runs to the next comma
//    or line end;
//  - the comma or line end that ends an item is consumed; an empty line reads as the empty
//    text or as 0;
//  - reading beyond the end of the data fails.
// A failed read leaves the reader behind the offending item.

#include <QByteArray>
#include <QString>

class ItemReader {
public:
    ItemReader() = default;
    explicit ItemReader(QByteArray data);

    // Reads the whole file into the reader (a values file of 10001 two-channel samples is
    // about 200 kB). False when the file cannot be opened or read; the reader is then empty.
    bool openFile(const QString& path);

    bool readNumber(double& value);
    // A number item taken to the nearest whole number (halves to even); fails when the
    // item is no number or lies outside the 16-bit range.
    bool readInt16(int& value);
    bool readText(QString& value);

    // No bytes left: the next read fails.
    bool atEnd() const { return pos_ >= data_.size(); }

private:
    bool isBlank(char c) const { return c == ' ' || c == '\t'; }
    bool isLineEnd(char c) const { return c == '\r' || c == '\n'; }
    void skipBlanks();
    // Consumes one line end (CR LF, LF or CR) at the current position.
    void consumeLineEnd();
    // Skips to the next comma or line end and consumes it.
    void skipRestOfItem();

    QByteArray data_;
    qsizetype pos_ = 0;
};
