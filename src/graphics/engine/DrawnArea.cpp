// The cover of a few rectangles: bands between their horizontal edges, runs within each band.
#include "DrawnArea.h"

#include <algorithm>
#include <cassert>
#include <functional>

namespace {

// Puts the value into the first count entries, kept in order by less; a handful at most, so by insertion.
template <typename Value, std::size_t N, typename Less>
void InsertInOrder(std::array<Value, N>& values, std::size_t& count, const Value& value, Less less)
{
    std::size_t at = count++;
    for (; at > 0 && less(value, values[at - 1]); --at)
        values[at] = values[at - 1];
    values[at] = value;
}

// Moves the area's cover along where the parts are its own moved alike.
bool FollowMove(std::span<const TRect> parts, DrawnArea& area)
{
    if (parts.empty() || parts.size() != area.partCount)
        return false;
    const std::int32_t dx = parts[0].Left - area.parts[0].Left, dy = parts[0].Top - area.parts[0].Top;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i] != Moved(area.parts[i], dx, dy))
            return false;
    area.box = Moved(area.box, dx, dy);
    for (TRect& rect : std::span(area.cover).first(area.coverCount))
        rect = Moved(rect, dx, dy);
    for (TRect& gap : std::span(area.gaps).first(area.gapCount))
        gap = Moved(gap, dx, dy);
    std::copy(parts.begin(), parts.end(), area.parts.begin());
    return true;
}

// The box's pixels that the cover leaves out, as rectangles, where they fit in the area's room for them.
bool FindGaps(DrawnArea& area)
{
    area.gapCount = 0;
    const auto add = [&](const TRect& gap) {
        if (gap.IsEmpty())
            return true;
        if (area.gapCount == kMostGaps)
            return false;
        area.gaps[area.gapCount++] = gap;
        return true;
    };
    const TRect& box = area.box;
    const std::span<const TRect> cover = area.Cover();
    // The cover's rectangles go band by band from the top, each band's from the left.
    std::int32_t y = box.Top;
    for (std::size_t i = 0; i < cover.size();) {
        const std::int32_t top = cover[i].Top, bottom = cover[i].Bottom;
        if (!add(TRect{box.Left, y, box.Right, top}))
            return false;
        std::int32_t x = box.Left;
        for (; i < cover.size() && cover[i].Top == top; ++i) {
            if (!add(TRect{x, top, cover[i].Left, bottom}))
                return false;
            x = cover[i].Right;
        }
        if (!add(TRect{x, top, box.Right, bottom}))
            return false;
        y = bottom;
    }
    return cover.empty() || add(TRect{box.Left, y, box.Right, box.Bottom});
}

} // namespace

void CoverOf(std::span<const TRect> parts, DrawnArea& area)
{
    assert(parts.size() <= kMostGatheredParts);
    if (FollowMove(parts, area))
        return;
    std::copy(parts.begin(), parts.end(), area.parts.begin());
    area.partCount = parts.size();
    area.box = TRect{};
    area.coverCount = 0;
    area.covered = 0;
    std::array<std::int32_t, 2 * kMostGatheredParts> edges{};
    std::size_t edgeCount = 0;
    for (const TRect& part : parts) {
        area.box = Union(area.box, part);
        for (const std::int32_t edge : {part.Top, part.Bottom})
            if (std::find(edges.begin(), edges.begin() + std::ptrdiff_t(edgeCount), edge) == edges.begin() + std::ptrdiff_t(edgeCount))
                InsertInOrder(edges, edgeCount, edge, std::less<>());
    }

    std::int64_t& covered = area.covered;
    for (std::size_t band = 0; band + 1 < edgeCount; ++band) {
        const std::int32_t top = edges[band], bottom = edges[band + 1];
        // The parts' columns within the band, merged into runs from left to right.
        std::array<TRect, kMostGatheredParts> runs{};
        std::size_t runCount = 0;
        for (const TRect& part : parts)
            if (part.Top <= top && part.Bottom >= bottom)
                InsertInOrder(runs, runCount, TRect{part.Left, top, part.Right, bottom},
                              [](const TRect& a, const TRect& b) { return a.Left < b.Left; });
        const std::size_t bandStart = area.coverCount;
        for (std::size_t i = 0; i < runCount; ++i) {
            if (area.coverCount > bandStart && runs[i].Left <= area.cover[area.coverCount - 1].Right) {
                TRect& merged = area.cover[area.coverCount - 1];
                covered += std::max<std::int64_t>(runs[i].Right - merged.Right, 0) * (bottom - top);
                merged.Right = std::max(merged.Right, runs[i].Right);
                continue;
            }
            area.cover[area.coverCount++] = runs[i];
            covered += runs[i].Width() * runs[i].Height();
        }
    }
    if (covered == area.box.Width() * area.box.Height())
        area.coverCount = 0;
    area.gapsFit = FindGaps(area);
}
