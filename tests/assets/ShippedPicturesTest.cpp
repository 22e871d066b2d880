// The shipped pictures: reproducible from the generator, readable by the program, and shaped for the tests
// that look at the window (no key colour or button face in the backdrop, sprites with holes).
#include "BmpReader.h"
#include "ScratchFolder.h"
#include "ShippedPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Test names and failures show the file, not the bytes of the table row.
void PrintTo(const ShippedPicture& picture, std::ostream* out)
{
    *out << picture.fileName;
}

namespace {

namespace fs = std::filesystem;

// Reads to the end through stream iterators; a file that cannot be opened gives an empty vector,
// not an error. Whoever compares two results must therefore check that one of them holds bytes.
std::vector<char> FileBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<ShippedPicture> OfKind(PictureKind kind)
{
    std::vector<ShippedPicture> found;
    std::copy_if(kShippedPictures.begin(), kShippedPictures.end(), std::back_inserter(found),
                 [&](const ShippedPicture& picture) { return picture.kind == kind; });
    return found;
}

// Names the tests after the file without its extension: GoogleTest accepts only letters, digits
// and underscores in a parameter's name, so the dot has to go.
std::string Stem(const ShippedPicture& picture)
{
    return fs::path(picture.fileName).stem().string();
}

fs::path Committed(const ShippedPicture& picture)
{
    return fs::path(SHIPPED_ASSETS_DIR) / picture.fileName;
}

// Compares the committed files with a fresh run of the generator. GoogleTest calls SetUpTestSuite
// once before the suite's first test, so the folder is static and shared by the tests, which only
// read from it.
class ShippedPictureTest : public testing::TestWithParam<ShippedPicture> {
protected:
    // One run of the real generator serves every picture.
    static void SetUpTestSuite()
    {
        regenerated_ = std::make_unique<ScratchFolder>("assets");
        // The quotes keep a path with blanks together as one argument in the shell that
        // std::system starts. A status other than 0 is reported with the command, so that missing
        // files can be traced to the generator.
        const std::string command = std::string("'") + MAKE_ASSETS_PATH + "' '" + regenerated_->Path().string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static void TearDownTestSuite() { regenerated_.reset(); }

    static std::unique_ptr<ScratchFolder> regenerated_;
};
std::unique_ptr<ScratchFolder> ShippedPictureTest::regenerated_;

TEST_P(ShippedPictureTest, CommittedFileIsWhatTheGeneratorMakes)
{
    const std::vector<char> committed = FileBytes(Committed(GetParam()));
    // Without this check a picture missing on both sides would pass, as two empty vectors are
    // equal.
    ASSERT_FALSE(committed.empty()) << Committed(GetParam());
    EXPECT_TRUE(committed == FileBytes(regenerated_->Path() / GetParam().fileName))
        << GetParam().fileName << " differs from the generator's output: run make_assets into assets/";
}

TEST_P(ShippedPictureTest, ProgramReadsThePicturesPixels)
{
    const ShippedPicture& picture = GetParam();
    // The committed file goes through the program's reader, while the expected colours come
    // straight from MakePicture in memory, so this test does not need the regenerated files.
    const PixelBuffer read = ReadBmpFile(Committed(picture).string());
    const RgbImage made = MakePicture(picture);
    ASSERT_EQ(read.Width(), picture.width);
    ASSERT_EQ(read.Height(), picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgb c = made.At(x, y);
            ASSERT_EQ(read.At(x, y), PixelOf(RGB(c.red, c.green, c.blue))) << "at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedPictureTest, testing::ValuesIn(kShippedPictures),
                         [](const testing::TestParamInfo<ShippedPicture>& row) { return Stem(row.param); });

TEST(Backdrop, UsesNeitherTheKeyColourNorTheButtonFace)
{
    // front() on an empty vector is undefined, so the count is checked first; a second background
    // would also leave it open which one is tested.
    ASSERT_EQ(OfKind(PictureKind::Background).size(), 1u);
    const RgbImage backdrop = MakePicture(OfKind(PictureKind::Background).front());
    ASSERT_GE(backdrop.Width(), 1920);
    ASSERT_GE(backdrop.Height(), 1200);
    for (int y = 0; y < backdrop.Height(); ++y)
        for (int x = 0; x < backdrop.Width(); ++x) {
            ASSERT_NE(backdrop.At(x, y), kSpriteKey) << "at " << x << "," << y;
            ASSERT_NE(backdrop.At(x, y), kButtonFace) << "at " << x << "," << y;
        }
}

// A strip restored one row or column off would go unseen where neighbours are alike.
TEST(Backdrop, NeighbouringRowsAndColumnsDiffer)
{
    const RgbImage backdrop = MakePicture(OfKind(PictureKind::Background).front());
    // One differing pixel is enough and ends the search. The row below is read too, so the caller
    // keeps y + 1 inside the picture: with 1200 rows the last pair is 1198 and 1199.
    const auto rowsDiffer = [&](int y) {
        for (int x = 0; x < backdrop.Width(); ++x)
            if (backdrop.At(x, y) != backdrop.At(x, y + 1))
                return true;
        return false;
    };
    const auto columnsDiffer = [&](int x) {
        for (int y = 0; y < backdrop.Height(); ++y)
            if (backdrop.At(x, y) != backdrop.At(x + 1, y))
                return true;
        return false;
    };
    for (int y = 0; y + 1 < backdrop.Height(); ++y)
        ASSERT_TRUE(rowsDiffer(y)) << "rows " << y << " and " << y + 1;
    for (int x = 0; x + 1 < backdrop.Width(); ++x)
        ASSERT_TRUE(columnsDiffer(x)) << "columns " << x << " and " << x + 1;
}

// Key-coloured pixels that a flood from the border cannot reach: the holes inside the figure.
int CountHoles(const RgbImage& sprite)
{
    const int width = sprite.Width(), height = sprite.Height();
    std::vector<bool> reached(std::size_t(width) * std::size_t(height), false);
    std::vector<std::pair<int, int>> pending;
    // Marks a pixel at the moment it is queued, so each one enters pending at most once and the
    // flood comes to an end. The bounds must be tested first, because the index is only meaningful
    // inside the picture.
    const auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
        if (reached[i] || sprite.At(x, y) != kSpriteKey)
            return;
        reached[i] = true;
        pending.emplace_back(x, y);
    };
    // The flood starts from the whole border, not from one corner, since a figure that touches an
    // edge can cut the ground into separate parts. Corners are visited twice; the second visit
    // finds them marked.
    for (int x = 0; x < width; ++x) {
        visit(x, 0);
        visit(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        visit(0, y);
        visit(width - 1, y);
    }
    while (!pending.empty()) {
        // The pair is copied before pop_back destroys the element. Only the four side neighbours
        // are followed: key pixels that meet the ground just at a corner count as enclosed.
        const auto [x, y] = pending.back();
        pending.pop_back();
        visit(x + 1, y);
        visit(x - 1, y);
        visit(x, y + 1);
        visit(x, y - 1);
    }
    int holes = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            holes += sprite.At(x, y) == kSpriteKey && !reached[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    return holes;
}

class SpriteTest : public testing::TestWithParam<ShippedPicture> {};

TEST_P(SpriteTest, FigureOnKeyGroundWithHolesInside)
{
    const RgbImage sprite = MakePicture(GetParam());
    ASSERT_EQ(sprite.Width(), GetParam().width);
    ASSERT_EQ(sprite.Height(), GetParam().height);
    for (const auto& [x, y] : {std::pair{0, 0}, {sprite.Width() - 1, 0}, {0, sprite.Height() - 1},
                              {sprite.Width() - 1, sprite.Height() - 1}})
        EXPECT_EQ(sprite.At(x, y), kSpriteKey) << "corner " << x << "," << y;

    int figure = 0;
    for (int y = 0; y < sprite.Height(); ++y)
        for (int x = 0; x < sprite.Width(); ++x)
            figure += sprite.At(x, y) != kSpriteKey;
    const int all = sprite.Width() * sprite.Height();
    // Rough bounds on the figure's share: of 10000 pixels, 5001 to 8999 must differ from the key
    // colour.
    EXPECT_GT(figure, all / 2);
    EXPECT_LT(figure, all * 9 / 10);
    EXPECT_GE(CountHoles(sprite), 2) << "both eyes are holes";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SpriteTest, testing::ValuesIn(OfKind(PictureKind::Figure)),
                         [](const testing::TestParamInfo<ShippedPicture>& row) { return Stem(row.param); });

} // namespace
