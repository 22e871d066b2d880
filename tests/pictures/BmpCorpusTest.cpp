// Every public test picture through TBitmap::LoadFromFile, one test per file, against its references.
#include "Bitmap.h"
#include "PictureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(FRAMOLUX_TESTDATA) / "bmp";

// The files the reader refuses, with the failure each gets. Every other file must load: to match its
// references where it has any, else at the size its header declares.
const std::map<std::string, std::string> kRefused = {
    {"questionable/pal1huffmsb.bmp", FailureText::InvalidBitmap}, // Huffman 1D
    {"questionable/rgb24jpeg.bmp", FailureText::InvalidBitmap},   // embedded JPEG
    {"questionable/rgba64.bmp", FailureText::InvalidBitmap},      // 64 bits per pixel
    {"bad/ba-bm.bmp", FailureText::InvalidBitmap},
    {"bad/badbitcount.bmp", FailureText::InvalidBitmap},
    {"bad/badplanes.bmp", FailureText::InvalidBitmap},
    {"bad/badwidth.bmp", FailureText::InvalidBitmap},
    {"bad/shortfile.bmp", FailureText::StreamReadError},
    {"edge/huge-dimensions.bmp", FailureText::InvalidBitmap},
    {"edge/one-byte-B.bmp", FailureText::StreamReadError},
    {"edge/palette-cut-short.bmp", FailureText::StreamReadError},
    {"edge/planes2.bmp", FailureText::InvalidBitmap},
    {"edge/png-renamed.bmp", FailureText::InvalidBitmap},
    {"edge/truncated-file-header.bmp", FailureText::StreamReadError},
    {"edge/width0.bmp", FailureText::InvalidBitmap},
};

// Channels wider than 8 bits: no one scaling rule reproduces these references (rounding matches the
// 10-bit file's, truncation the 12- and 18-bit ones', neither the 11-bit one's), so they compare within 1.
const std::map<std::string, int> kTolerance = {
    {"questionable/rgb32-111110.bmp", 1},
    {"questionable/rgb32-7187.bmp", 1},
    {"questionable/rgba32-81284.bmp", 1},
};

struct CorpusFile {
    std::string key; // folder/name.bmp
    fs::path path;
};

void PrintTo(const CorpusFile& file, std::ostream* out)
{
    *out << file.key;
}

std::vector<CorpusFile> ListCorpus()
{
    std::vector<CorpusFile> files;
    for (const char* folder : {"good", "questionable", "bad", "edge"}) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(kCorpus / folder, error))
            if (entry.path().extension() == ".bmp")
                files.push_back({std::string(folder) + "/" + entry.path().filename().string(), entry.path()});
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    if (files.empty())
        files.push_back({"TestdataMissing", {}});
    return files;
}

// A binary PPM (P6) or PAM (P7) picture with 8-bit samples.
struct Netpbm {
    int width = 0;
    int height = 0;
    int depth = 0; // samples per pixel
    std::vector<std::uint8_t> samples;
};

std::optional<Netpbm> ReadNetpbm(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    if (!(in >> magic))
        return std::nullopt;
    Netpbm picture;
    if (magic == "P6") {
        int maxval = 0;
        in >> picture.width >> picture.height >> maxval;
        picture.depth = 3;
    } else if (magic == "P7") {
        for (std::string key; in >> key && key != "ENDHDR";) {
            std::string value;
            in >> value;
            if (key == "WIDTH")
                picture.width = std::stoi(value);
            else if (key == "HEIGHT")
                picture.height = std::stoi(value);
            else if (key == "DEPTH")
                picture.depth = std::stoi(value);
        }
    } else {
        return std::nullopt;
    }
    in.get(); // the single whitespace byte before the samples
    picture.samples.assign(std::istreambuf_iterator<char>(in), {});
    const std::size_t expected = std::size_t(picture.width) * std::size_t(picture.height) * std::size_t(picture.depth);
    if (picture.samples.size() != expected)
        return std::nullopt;
    return picture;
}

// The references beside a picture: NAME.ppm and every NAME.alt-*.ppm.
std::vector<fs::path> ReferencesOf(const fs::path& picture)
{
    std::vector<fs::path> references;
    const std::string stem = picture.stem().string();
    for (const auto& entry : fs::directory_iterator(picture.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name == stem + ".ppm" || (name.starts_with(stem + ".alt-") && name.ends_with(".ppm")))
            references.push_back(entry.path());
    }
    std::sort(references.begin(), references.end());
    return references;
}

// Pixels differing from the reference by more than tolerance in a channel; where a transparency mask is
// given, pixels it marks transparent (alpha 0) are not compared.
int DifferingPixels(const PixelBuffer& pixels, const Netpbm& reference, const Netpbm* alpha, int tolerance)
{
    int differing = 0;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(pixels.Width()) + std::size_t(x);
            if (alpha != nullptr && alpha->samples[i * 4 + 3] == 0)
                continue;
            const Pixel p = pixels.At(x, y);
            const int got[3] = {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
            for (int c = 0; c < 3; ++c)
                if (std::abs(got[c] - int(reference.samples[i * 3 + std::size_t(c)])) > tolerance) {
                    ++differing;
                    break;
                }
        }
    return differing;
}

// The size a 40-byte or larger info header declares; 0 x 0 for a file too short to have one.
std::pair<int, int> DeclaredSize(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::uint8_t header[26] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return {0, 0};
    const auto i32 = [&](int at) {
        return std::int32_t(std::uint32_t(header[at]) | std::uint32_t(header[at + 1]) << 8 |
                            std::uint32_t(header[at + 2]) << 16 | std::uint32_t(header[at + 3]) << 24);
    };
    return {i32(18), std::abs(i32(22))};
}

class BmpCorpusTest : public testing::TestWithParam<CorpusFile> {};

TEST_P(BmpCorpusTest, LoadsAsItsReferencesSay)
{
    const CorpusFile& file = GetParam();
    if (file.path.empty())
        GTEST_SKIP() << "no test pictures in " << kCorpus;

    TBitmap picture;
    const Outcome outcome = OutcomeOf([&] {
        picture.LoadFromFile(file.path.string());
        return picture.Pixels();
    });

    if (const auto refused = kRefused.find(file.key); refused != kRefused.end()) {
        ASSERT_FALSE(outcome.picture) << "loaded " << picture.Width() << " x " << picture.Height();
        EXPECT_EQ(outcome.message, refused->second) << outcome.detail;
        EXPECT_FALSE(outcome.detail.empty());
        return;
    }
    ASSERT_TRUE(outcome.picture) << outcome.message << ": " << outcome.detail;

    const std::vector<fs::path> references = ReferencesOf(file.path);
    if (references.empty()) {
        const auto [width, height] = DeclaredSize(file.path);
        EXPECT_EQ(picture.Width(), width);
        EXPECT_EQ(picture.Height(), height);
        return;
    }
    // Alternative references fully give the accepted renderings; without them, the transparency of the
    // suite's rendering says which pixels carry no colour.
    const fs::path pam = fs::path(file.path).replace_extension(".pam");
    const std::optional<Netpbm> alpha =
        references.size() == 1 && fs::exists(pam) ? ReadNetpbm(pam) : std::optional<Netpbm>();
    const int tolerance = kTolerance.contains(file.key) ? kTolerance.at(file.key) : 0;

    std::ostringstream misses;
    for (const fs::path& path : references) {
        const std::optional<Netpbm> reference = ReadNetpbm(path);
        ASSERT_TRUE(reference) << "unreadable reference " << path.filename();
        if (reference->width != picture.Width() || reference->height != picture.Height()) {
            misses << path.filename() << ": " << reference->width << " x " << reference->height << " expected; ";
            continue;
        }
        const int differing = DifferingPixels(picture.Pixels(), *reference, alpha ? &*alpha : nullptr, tolerance);
        if (differing == 0)
            return;
        misses << path.filename() << ": " << differing << " pixels differ; ";
    }
    ADD_FAILURE() << "decoded " << picture.Width() << " x " << picture.Height() << ", matches no reference: "
                  << misses.str();
}

INSTANTIATE_TEST_SUITE_P(Corpus, BmpCorpusTest, testing::ValuesIn(ListCorpus()),
                         [](const testing::TestParamInfo<CorpusFile>& row) {
                             return TestNameFrom(fs::path(row.param.key).replace_extension().string());
                         });

} // namespace
