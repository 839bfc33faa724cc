#pragma once
// The curve of a series on disk as a small picture, for file managers: loaded with the
// program's own readers and drawn by the program's own curve drawing into an offscreen
// picture box (both channels, the program's colours, the series' limits). Below
// NoTextBelow pixels of width the axes carry no text.

#include <QImage>
#include <QString>

namespace Thumbnail {

constexpr int NoTextBelow = 128;
constexpr int SmallestSize = 16;
constexpr int LargestSize = 4096;

// The picture of the series a header, values file or basis names, at most `size`
// pixels wide (4:3). False with a German reason when the series cannot be read, is
// damaged or holds no value.
bool draw(const QString& input, int size, QImage& image, QString& error);

// Writes the picture as PNG to `target` through a temporary file in the same folder that
// replaces `target` only when complete; on failure nothing is left behind.
bool writePng(const QImage& image, const QString& target, QString& error);

}  // namespace Thumbnail
