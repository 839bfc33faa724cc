#pragma once
// Decodes one instrument record (from its "T" up to, not including, the line end) into a
// reading: kind, channel, channel count, unit and the value field with its number.
// Pure: no state, no side effects.

#include <QByteArray>

enum class RecordKind { None, TEM, TE1, TE2, TD };

struct DecodedRecord {
    RecordKind kind = RecordKind::None;   // None: not a record of a known kind, ignore it
    int kanal = 0;                        // channel index of the value (AktKanal)
    int kanalModus = 0;                   // channels the instrument sends: 1 or 2
    bool fahrenheit = false;              // last character "F"
    QByteArray wertText;                  // value field, 5 or 6 characters (fewer when the record is short)
    double wert = 0;                      // number read from the value field, 0 when it holds none
    bool hasNumber = false;               // the value field holds a number (at least one digit)

    bool valid() const { return kind != RecordKind::None; }
};

DecodedRecord parseRecord(const QByteArray& record);
