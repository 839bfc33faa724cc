#pragma once
// The curve of a series on disk as a small picture, for file managers: loaded with the
// program's own readers and drawn by the program's own curve drawing into an offscreen
// picture box (both channels, the program's colours, the series' limits). Below
// OhneTextUnter pixels of width the axes carry no text.

#include <QImage>
#include <QString>

namespace Thumbnail {

constexpr int OhneTextUnter = 128;
constexpr int KleinsteGroesse = 16;
constexpr int GroessteGroesse = 4096;

// The picture of the series a header, values file or basis names, at most `groesse`
// pixels wide (4:3). False with a German reason when the series cannot be read, is
// damaged or holds no value.
bool zeichne(const QString& eingabe, int groesse, QImage& bild, QString& fehler);

// Writes the picture as PNG to `ziel` through a temporary file in the same folder that
// replaces `ziel` only when complete; on failure nothing is left behind.
bool schreibePng(const QImage& bild, const QString& ziel, QString& fehler);

}  // namespace Thumbnail
