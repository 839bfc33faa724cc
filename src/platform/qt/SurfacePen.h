#pragma once
// The pen styles of the drawing surfaces in Qt's terms.

#include "platform/Surface.h"

#include <Qt>

inline Qt::PenStyle QtPenStyle(int drawStyle) {
    switch (drawStyle) {
    case Surface::StyleDot: return Qt::DotLine;
    case Surface::StyleDashDot: return Qt::DashDotLine;
    default: return Qt::SolidLine;
    }
}
