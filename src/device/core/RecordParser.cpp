#include "device/core/RecordParser.h"

#include "base/core/NumText.h"

DecodedRecord parseRecord(const QByteArray& record) {
    DecodedRecord r;
    if (record.startsWith("TEM")) {
        r.kind = RecordKind::TEM;
        r.kanal = 0;
        r.kanalModus = 1;
    } else if (record.startsWith("TE1")) {
        r.kind = RecordKind::TE1;
        r.kanal = 0;
        r.kanalModus = 1;
    } else if (record.startsWith("TE2")) {
        r.kind = RecordKind::TE2;
        r.kanal = 1;
        r.kanalModus = 1;
    } else if (record.startsWith("TD")) {
        r.kind = RecordKind::TD;
        // Position 3 names the channel: "1" is channel 1, anything else (or nothing) channel 2.
        r.kanal = (record.size() > 2 && record.at(2) == '1') ? 0 : 1;
        r.kanalModus = 2;
    } else {
        return r;
    }
    r.fahrenheit = record.endsWith('F');
    // The value field starts at position 4; it has 6 characters when the record's first
    // "." stands at position 8 (four places before the point, or three and a sign).
    const int width = record.indexOf('.') == 7 ? 6 : 5;
    r.wertText = record.mid(3, width);
    const std::optional<double> number = NumText::ValIfNumber(QString::fromLatin1(r.wertText));
    r.hasNumber = number.has_value();
    r.wert = number.value_or(0.0);
    return r;
}
