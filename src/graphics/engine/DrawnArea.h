// The area a frame's drawing operations cover, as rectangles that do not overlap: what the frame's box is
// shown through, so that it shows nothing the operations did not draw.
#pragma once

#include "Rect.h"

#include <array>
#include <cstddef>
#include <span>

// The most operations a canvas keeps pending, and so the most rectangles their cover takes: one band
// between each two of their top and bottom edges, and in each band one run per operation at most.
inline constexpr std::size_t kMostGatheredParts = 8;
inline constexpr std::size_t kMostCoverRects = (2 * kMostGatheredParts - 1) * kMostGatheredParts;

// The most rectangles of a box that no part draws for the box to go out whole: a moving sprite's two
// corners, and a few more.
inline constexpr std::size_t kMostGaps = 8;

struct DrawnArea {
    TRect box;
    // Rectangles that cover what the parts cover, each point once; none when that is the whole box.
    std::array<TRect, kMostCoverRects> cover{};
    std::size_t coverCount = 0;
    // Pixels the cover holds.
    std::int64_t covered = 0;
    // The parts it was made of.
    std::array<TRect, kMostGatheredParts> parts{};
    std::size_t partCount = 0;

    // The box's pixels that the cover leaves out, where they take at most kMostGaps rectangles.
    std::array<TRect, kMostGaps> gaps{};
    std::size_t gapCount = 0;
    bool gapsFit = false;

    std::span<const TRect> Cover() const { return std::span(cover).first(coverCount); }
    std::span<const TRect> Gaps() const { return std::span(gaps).first(gapCount); }
};

// The cover of at most kMostGatheredParts parts, none empty, made anew in area: a frame's cover is kept
// from one frame to the next, since clearing all its room for every frame would cost more than the
// cover itself. Parts that are the last ones moved alike, as a moving sprite's are from frame to frame,
// take the last cover moved.
void CoverOf(std::span<const TRect> parts, DrawnArea& area);
