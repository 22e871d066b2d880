// The icons' enlargement: every source pixel becomes a square block of its own colour, with no mixing at the
// blocks' edges, and no block spills into its neighbour.
#include "PixelArtScale.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

TEST(PixelArtScale, EveryPixelBecomesASquareBlock)
{
    // Non-square, so swapped axes show.
    RgbImage art(3, 2);
    const Rgb colours[2][3] = {{kRed, kGreen, kBlue}, {kWhite, kBlue, kRed}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            art.Set(x, y, colours[y][x]);

    const RgbImage scaled = ScaledUp(art, 3);
    ASSERT_EQ(scaled.Width(), 9);
    ASSERT_EQ(scaled.Height(), 6);
    for (int y = 0; y < scaled.Height(); ++y)
        for (int x = 0; x < scaled.Width(); ++x)
            ASSERT_EQ(scaled.At(x, y), colours[y / 3][x / 3]) << "at " << x << "," << y;
}

TEST(PixelArtScale, FactorBelowOneIsRefused)
{
    EXPECT_THROW(ScaledUp(RgbImage(2, 2), 0), std::invalid_argument);
    EXPECT_THROW(ScaledUp(RgbImage(2, 2), -2), std::invalid_argument);
}

} // namespace
