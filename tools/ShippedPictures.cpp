/*
 * Draws the pictures from arithmetic alone, so the same size gives the same pixels. A backdrop
 * pixel starts as a colour ramp and passes through layers that tint or replace it, and is clamped
 * only at the end. A sprite pixel is first mapped to size-independent coordinates and then takes
 * the colour of the first shape that claims it. MakePicture chooses between the two by the
 * picture's kind.
 */
#include "ShippedPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Every backdrop channel stays at or below this, which keeps both kSpriteKey and kButtonFace out of it.
constexpr int kBackdropCeiling = 235;

// A colour before it is clamped into the backdrop's range.
struct Mix {
    int red, green, blue;
};

// Layers may overshoot: at the right edge the ramp's red is 220, a light stripe makes it 242, and
// it is stored as 235.
Rgb Clamped(const Mix& mix)
{
    const auto channel = [](int value) { return std::uint8_t(std::clamp(value, 0, kBackdropCeiling)); };
    return {channel(mix.red), channel(mix.green), channel(mix.blue)};
}

// Exact for every distance on the picture: the square root of an integer below 2^52 is correctly rounded.
int Distance(int dx, int dy)
{
    return int(std::sqrt(double(dx * dx + dy * dy)));
}

struct Rings {
    int x, y, radius;
};
constexpr Rings kRings[] = {{360, 300, 230}, {1500, 820, 260}, {960, 600, 150}};
constexpr int kRingWidth = 10;

struct Disc {
    int x, y, radius;
    Mix color;
};
constexpr Disc kDiscs[] = {
    {1150, 250, 90, {200, 60, 50}}, {300, 950, 120, {50, 160, 70}}, {1700, 1080, 80, {220, 190, 40}},
    {650, 700, 60, {120, 40, 160}}};
constexpr int kDiscOutline = 3;
constexpr Mix kOutline{20, 20, 30};

constexpr int kPanelLeft = 1380, kPanelTop = 60, kPanelRight = 1820, kPanelBottom = 380, kPanelSquare = 20;
constexpr int kStripeWidth = 32;
constexpr int kMinorGrid = 40;
constexpr int kMajorGrid = 200;

Mix BackdropPixel(int x, int y, int width, int height)
{
    // Red runs from 30 to 220 left to right, green from 30 to 210 top to bottom, blue from 70 at
    // the top right to 200 at the bottom left. Width and height must be at least 2, or a divisor
    // is zero.
    Mix mix{30 + 190 * x / (width - 1), 30 + 180 * y / (height - 1),
            70 + 130 * ((width - 1 - x) + y) / (width + height - 2)};
    // Diagonal stripes: x + y from 0 to 31 is left as it is, 32 to 63 is lightened, and so on.
    if ((x + y) / kStripeWidth % 2 == 1)
        mix = {mix.red + 22, mix.green + 22, mix.blue + 22};
    for (const Rings& rings : kRings) {
        const int d = Distance(x - rings.x, y - rings.y);
        // Rotates the channels in alternate bands: distances 0 to 9 change, 10 to 19 do not.
        if (d < rings.radius && d / kRingWidth % 2 == 0)
            mix = {mix.blue, mix.red, mix.green};
    }
    for (const Disc& disc : kDiscs) {
        const int d = Distance(x - disc.x, y - disc.y);
        // Discs cover what lies below and darken outwards. For radius 90 the fill reaches distance
        // 86 and the outline takes 87 to 89.
        if (d < disc.radius - kDiscOutline)
            mix = {disc.color.red - d / 3, disc.color.green - d / 3, disc.color.blue - d / 3};
        else if (d < disc.radius)
            mix = kOutline;
    }
    // A checkerboard of 22 by 16 squares; the right and bottom bounds are exclusive.
    if (x >= kPanelLeft && x < kPanelRight && y >= kPanelTop && y < kPanelBottom)
        mix = ((x - kPanelLeft) / kPanelSquare + (y - kPanelTop) / kPanelSquare) % 2 == 0
                  ? Mix{205 - (y - kPanelTop) / 8, 205, 195 - (x - kPanelLeft) / 8}
                  : Mix{45 + (x - kPanelLeft) / 8, 45, 60 + (y - kPanelTop) / 8};
    // The grid comes last so that it crosses all the layers. Major lines, two pixels wide, are
    // tested first because multiples of 200 are also multiples of 40.
    if (x % kMajorGrid < 2 || y % kMajorGrid < 2)
        mix = {(mix.red + 225) / 2, (mix.green + 225) / 2, (mix.blue + 210) / 2};
    else if (x % kMinorGrid == 0 || y % kMinorGrid == 0)
        mix = {mix.red / 2, mix.green / 2, mix.blue / 2};
    return mix;
}

// Sprite drawing works in thousandths of the half-width and half-height from the centre,
// so one description fits every sprite size.
struct Ellipse {
    int x, y, radiusX, radiusY;

    // The ellipse equation multiplied out, which avoids division and rounding; points on the edge
    // are outside. The products need 64 bits: 940 to the fourth power is about 7.8e11.
    bool Contains(std::int64_t u, std::int64_t v) const
    {
        const std::int64_t rx = radiusX, ry = radiusY;
        return (u - x) * (u - x) * ry * ry + (v - y) * (v - y) * rx * rx < rx * rx * ry * ry;
    }
};

constexpr Rgb kInk{25, 20, 20};
constexpr Rgb kHighlight{255, 250, 220};
constexpr Rgb kMouth{150, 30, 30};
constexpr Ellipse kBall{0, 0, 940, 940};
constexpr Ellipse kFace{0, 0, 820, 820};
constexpr Ellipse kShine{-620, -150, 80, 150};
// The smile is the crescent of the lower circle that the upper one leaves, below the eyes.
constexpr Ellipse kSmileLower{0, 100, 540, 540};
constexpr Ellipse kSmileUpper{0, -20, 560, 560};
// v grows downwards, so this cuts off the crescent's tips above 150.
constexpr int kSmileTop = 150;
constexpr Ellipse kEyeRims[] = {{-330, -250, 190, 240}, {330, -250, 190, 240}};
constexpr Ellipse kEyeHoles[] = {{-330, -250, 110, 160}, {330, -250, 110, 160}};
constexpr Ellipse kPupils[] = {{-330, -220, 50, 70}, {330, -220, 50, 70}};

Rgb FaceShade(std::int64_t u, std::int64_t v)
{
    // Lit from the top left: 0 there, 100 at the bottom right.
    const auto shade = int((u + v + 2000) / 40);
    // Over shades 0 to 100 red falls from 255 to 205, green falls from 215 to 115 and blue rises
    // from 40 to 65, so no channel wraps.
    return {std::uint8_t(255 - shade / 2), std::uint8_t(215 - shade), std::uint8_t(40 + shade / 4)};
}

// The first match wins, so the tests run from the topmost layer down. Pupils lie inside the holes
// and holes inside the rims; testing a rim earlier would hide both.
Rgb SpritePixel(std::int64_t u, std::int64_t v)
{
    const auto anyContains = [&](const auto& ellipses) {
        return std::any_of(std::begin(ellipses), std::end(ellipses), [&](const Ellipse& e) { return e.Contains(u, v); });
    };
    if (!kBall.Contains(u, v))
        return kSpriteKey;
    if (!kFace.Contains(u, v))
        return kInk;
    if (anyContains(kPupils))
        return kInk;
    if (anyContains(kEyeHoles))
        return kSpriteKey;
    if (anyContains(kEyeRims))
        return kInk;
    if (kSmileLower.Contains(u, v) && !kSmileUpper.Contains(u, v) && v > kSmileTop)
        return kMouth;
    if (kShine.Contains(u, v))
        return kHighlight;
    return FaceShade(u, v);
}

} // namespace

RgbImage MakeBackdrop(int width, int height)
{
    RgbImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Set(x, y, Clamped(BackdropPixel(x, y, width, height)));
    return image;
}

RgbImage MakeSprite(int width, int height)
{
    RgbImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The pixel's centre, symmetric about the picture's centre.
            const std::int64_t u = (2 * std::int64_t{x} + 1 - width) * 1000 / width;
            // For a size of 16, the first pixel gives -15000 / 16 = -937 and the last 937;
            // truncation towards zero keeps the two sides equal.
            const std::int64_t v = (2 * std::int64_t{y} + 1 - height) * 1000 / height;
            image.Set(x, y, SpritePixel(u, v));
        }
    return image;
}

RgbImage MakePicture(const ShippedPicture& picture)
{
    return picture.kind == PictureKind::Background ? MakeBackdrop(picture.width, picture.height)
                                                 : MakeSprite(picture.width, picture.height);
}
