// The committed icons: what the generator makes, what a PNG decoder other than ours reads from them, and the
// larger sizes as their pixel art enlarged with sharp edges.
#include "AppIcons.h"
#include "PngWriter.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

// Test names and failures show the file, not the bytes of the table row.
void PrintTo(const AppIcon& icon, std::ostream* out)
{
    *out << icon.fileName;
}

namespace {

std::filesystem::path Committed(const AppIcon& icon)
{
    return std::filesystem::path(SHIPPED_ASSETS_DIR) / icon.fileName;
}

class AppIconTest : public testing::TestWithParam<AppIcon> {};

TEST_P(AppIconTest, CommittedFileIsWhatTheGeneratorMakes)
{
    std::ifstream file(Committed(GetParam()), std::ios::binary);
    const std::vector<std::uint8_t> committed{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(committed.empty()) << Committed(GetParam());
    EXPECT_TRUE(committed == EncodePng8(MakeAppIcon(GetParam()), kAppIconTransparent))
        << GetParam().fileName << " differs from the generator's output: run make_assets into assets/";
}

// Where the sprites have their key colour, the ground and the eye holes, a desktop shows what lies under the
// icon: those pixels are transparent, every other one opaque.
TEST_P(AppIconTest, IsAPaletteImageOfTheFaceOnATransparentGround)
{
    const AppIcon& icon = GetParam();
    const QImage read(QString::fromStdString(Committed(icon).string()));
    ASSERT_FALSE(read.isNull()) << Committed(icon);
    EXPECT_EQ(read.format(), QImage::Format_Indexed8);
    EXPECT_LE(read.colorCount(), 256);
    ASSERT_EQ(read.width(), icon.size);
    ASSERT_EQ(read.height(), icon.size);
    EXPECT_EQ(qAlpha(read.pixel(0, 0)), 0) << "transparent ground";
    EXPECT_EQ(qAlpha(read.pixel(icon.size / 2, icon.size / 2)), 255) << "the face in the middle";
    const RgbImage made = MakeAppIcon(icon);
    for (int y = 0; y < icon.size; ++y)
        for (int x = 0; x < icon.size; ++x) {
            const Rgb c = made.At(x, y);
            const int alpha = c == kAppIconTransparent ? 0 : 255;
            ASSERT_EQ(read.pixel(x, y), qRgba(c.red, c.green, c.blue, alpha)) << "at " << x << "," << y;
        }
}

// Read back as the desktop reads them: each block of size / artSize pixels square is one colour, and where the
// art has an icon of its own size, that icon's pixel.
TEST_P(AppIconTest, IsItsArtEnlargedWithSharpEdges)
{
    const AppIcon& icon = GetParam();
    const QImage read(QString::fromStdString(Committed(icon).string()));
    ASSERT_EQ(read.width(), icon.size) << Committed(icon);
    QImage art;
    for (const AppIcon& other : kAppIcons)
        if (other.size == icon.artSize)
            art.load(QString::fromStdString(Committed(other).string()));
    const int factor = icon.size / icon.artSize;
    for (int y = 0; y < icon.size; ++y)
        for (int x = 0; x < icon.size; ++x) {
            const QRgb block = read.pixel(x - x % factor, y - y % factor);
            ASSERT_EQ(read.pixel(x, y), block) << "a mixed pixel at " << x << "," << y;
            if (!art.isNull()) {
                ASSERT_EQ(block, art.pixel(x / factor, y / factor)) << "at " << x << "," << y;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppIconTest, testing::ValuesIn(kAppIcons),
                         [](const testing::TestParamInfo<AppIcon>& row) { return std::to_string(row.param.size); });

} // namespace
