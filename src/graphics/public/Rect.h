// An axis-aligned rectangle in pixels; Right and Bottom are exclusive.
#pragma once

#include <cstdint>

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    constexpr std::int64_t Width() const { return std::int64_t{Right} - Left; }
    constexpr std::int64_t Height() const { return std::int64_t{Bottom} - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }

    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    return TRect{left, top, right, bottom};
}

// The common part of two rectangles; empty (possibly with Right < Left) when they do not meet.
constexpr TRect Intersect(const TRect& a, const TRect& b)
{
    return TRect{a.Left > b.Left ? a.Left : b.Left, a.Top > b.Top ? a.Top : b.Top,
                 a.Right < b.Right ? a.Right : b.Right, a.Bottom < b.Bottom ? a.Bottom : b.Bottom};
}

// True when inner lies wholly inside outer.
constexpr bool Contains(const TRect& outer, const TRect& inner)
{
    return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
           outer.Bottom >= inner.Bottom;
}

// The rectangle moved by (dx, dy).
constexpr TRect Moved(const TRect& rect, std::int32_t dx, std::int32_t dy)
{
    return TRect{rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
}

// The smallest rectangle holding both; an empty rectangle adds nothing.
constexpr TRect Union(const TRect& a, const TRect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return TRect{a.Left < b.Left ? a.Left : b.Left, a.Top < b.Top ? a.Top : b.Top,
                 a.Right > b.Right ? a.Right : b.Right, a.Bottom > b.Bottom ? a.Bottom : b.Bottom};
}
