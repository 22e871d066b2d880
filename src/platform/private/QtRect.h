// The one conversion between the layer's rectangles (exclusive right and bottom) and Qt's.
#pragma once

#include "Rect.h"

#include <QRect>
#include <QRegion>

#include <vector>

inline TRect ToTRect(const QRect& rect)
{
    return TRect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

inline QRect ToQRect(const TRect& rect)
{
    return QRect(rect.Left, rect.Top, int(rect.Width()), int(rect.Height()));
}

// Replaces the contents of rects; its capacity is kept, so that a repeated conversion allocates nothing.
inline void ToTRects(const QRegion& region, std::vector<TRect>& rects)
{
    rects.clear();
    for (const QRect& rect : region)
        rects.push_back(ToTRect(rect));
}
