// The cover of a frame's drawn parts, which clips the one put of their box: it shows every pixel a part
// drew, once, and no other; and the box's gaps, the pixels no part drew.
#include "DrawnArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Case {
    std::string name;
    std::vector<TRect> parts;
    TRect box;
    bool wholeBox; // the parts fill their box, so the put needs no clip
    int gapRects;  // the rectangles the box's pixels that no part draws take; -1: too many to keep
};

// How often each pixel of the box is covered by the rectangles.
std::vector<int> Coverage(const TRect& box, const std::vector<TRect>& rects)
{
    std::vector<int> times(std::size_t(box.Width() * box.Height()), 0);
    for (const TRect& rect : rects)
        for (int y = rect.Top; y < rect.Bottom; ++y)
            for (int x = rect.Left; x < rect.Right; ++x)
                ++times[std::size_t((y - box.Top) * box.Width() + (x - box.Left))];
    return times;
}

// The most parts a cover takes, each overlapping the next: the most rectangles.
std::vector<TRect> EightAlongADiagonal()
{
    std::vector<TRect> parts;
    for (int i = 0; i < 8; ++i)
        parts.push_back(Rect(i, i, i + 2, i + 2));
    return parts;
}

std::vector<TRect> MovedByOne(std::vector<TRect> parts)
{
    for (TRect& part : parts)
        part = Rect(part.Left - 1, part.Top - 1, part.Right - 1, part.Bottom - 1);
    return parts;
}

// The same lefts and tops, each a pixel wider: no move of the parts.
std::vector<TRect> WiderByOne(std::vector<TRect> parts)
{
    for (TRect& part : parts)
        ++part.Right;
    return parts;
}

void ExpectCover(const DrawnArea& area, const Case& c)
{
    EXPECT_EQ(area.box, c.box);
    EXPECT_EQ(area.Cover().empty(), c.wholeBox);
    std::vector<int> drawn = Coverage(area.box, c.parts);
    for (int& times : drawn)
        times = times > 0 ? 1 : 0;
    EXPECT_EQ(area.covered, std::count(drawn.begin(), drawn.end(), 1));
    EXPECT_EQ(area.gapsFit ? int(area.Gaps().size()) : -1, c.gapRects);
    if (c.wholeBox)
        return;
    EXPECT_EQ(Coverage(area.box, std::vector<TRect>(area.Cover().begin(), area.Cover().end())), drawn);
    if (!area.gapsFit)
        return;
    // The gaps are the rest of the box: with the cover, every pixel once.
    std::vector<TRect> coverAndGaps(area.Cover().begin(), area.Cover().end());
    coverAndGaps.insert(coverAndGaps.end(), area.Gaps().begin(), area.Gaps().end());
    EXPECT_EQ(Coverage(area.box, coverAndGaps), std::vector<int>(drawn.size(), 1));
}

class DrawnAreaTest : public testing::TestWithParam<Case> {};

TEST_P(DrawnAreaTest, CoversWhatThePartsDrawOnce)
{
    const Case& c = GetParam();
    // The area is made anew over what an earlier cover of many rectangles, or of parts as many but of
    // other sizes, left in it; and moved along from the cover of the same parts a pixel up and left.
    const std::vector<TRect> befores[] = {EightAlongADiagonal(), WiderByOne(c.parts), MovedByOne(c.parts)};
    for (const std::vector<TRect>& before : befores) {
        SCOPED_TRACE(&before == &befores[2] ? "moved along" : "made anew");
        DrawnArea area;
        CoverOf(before, area);
        CoverOf(c.parts, area);
        ExpectCover(area, c);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DrawnAreaTest,
    testing::Values(
        Case{"OnePart", {Rect(3, 4, 10, 8)}, Rect(3, 4, 10, 8), true, 0},
        // A frame moving right and down: the old top row, the old left column, the sprite's new place.
        Case{"StripsAndSpriteRightAndDown", {Rect(0, 0, 6, 1), Rect(0, 1, 1, 5), Rect(1, 1, 7, 6)}, Rect(0, 0, 7, 6), false, 2},
        Case{"StripsAndSpriteLeftAndUp", {Rect(5, 8, 11, 9), Rect(10, 4, 11, 8), Rect(4, 3, 10, 8)}, Rect(4, 3, 11, 9), false, 2},
        Case{"SpriteOverTheBackdrop", {Rect(0, 0, 20, 10), Rect(5, 5, 9, 9)}, Rect(0, 0, 20, 10), true, 0},
        Case{"SideBySideFillTheirBox", {Rect(0, 0, 4, 3), Rect(4, 0, 9, 3)}, Rect(0, 0, 9, 3), true, 0},
        Case{"ApartLeaveAGap", {Rect(0, 0, 4, 3), Rect(6, 1, 9, 5)}, Rect(0, 0, 9, 5), false, 3},
        Case{"OverlappingCrossShape", {Rect(2, 0, 4, 6), Rect(0, 2, 6, 4)}, Rect(0, 0, 6, 6), false, 4},
        Case{"EightAlongADiagonal", EightAlongADiagonal(), Rect(0, 0, 9, 9), false, -1}),
    [](const testing::TestParamInfo<Case>& row) { return row.param.name; });

} // namespace
