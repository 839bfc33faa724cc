#pragma once
// Windows-1252 <-> Unicode for the series and export files, which must stay
// byte-compatible with archives written on Windows.

#include <QByteArray>
#include <QString>

namespace TextCodec {
QString FromCp1252(const QByteArray& bytes);
// Characters without a Windows-1252 byte become "?".
QByteArray ToCp1252(const QString& text);
}  // namespace TextCodec
