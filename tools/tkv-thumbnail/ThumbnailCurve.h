#pragma once
// The curve of a loaded series drawn as the display command draws a whole series, onto any
// surface; needs no window (tkv-thumbnail and its fuzz target).

struct V;
class Surface;

namespace Thumbnail {

// True when the series holds at least one value on either channel.
bool hasValues(const V& v);

// The frame, the axes and both channels of every sample, at the series' limits.
void drawCurve(V& v, Surface& target);

}  // namespace Thumbnail
