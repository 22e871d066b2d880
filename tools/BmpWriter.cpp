#include "BmpWriter.h"

#include "FileBytes.h"

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
// 72 dots per inch, the value most programs write.
constexpr std::uint32_t kPixelsPerMetre = 2835;

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

} // namespace

std::vector<std::uint8_t> EncodeBmp24(const RgbImage& image)
{
    const auto width = std::uint32_t(image.Width());
    const auto height = std::uint32_t(image.Height());
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = stride * height;
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;

    std::vector<std::uint8_t> out;
    out.reserve(offset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    PutLittleEndian(out, offset + pixelBytes, 4);
    PutLittleEndian(out, 0, 4); // reserved
    PutLittleEndian(out, offset, 4);

    PutLittleEndian(out, kInfoHeaderSize, 4);
    PutLittleEndian(out, width, 4);
    PutLittleEndian(out, height, 4); // positive: bottom row first
    PutLittleEndian(out, 1, 2);      // planes
    PutLittleEndian(out, 24, 2);     // bits per pixel
    PutLittleEndian(out, 0, 4);      // uncompressed
    PutLittleEndian(out, pixelBytes, 4);
    PutLittleEndian(out, kPixelsPerMetre, 4);
    PutLittleEndian(out, kPixelsPerMetre, 4);
    PutLittleEndian(out, 0, 4); // colours used
    PutLittleEndian(out, 0, 4); // important colours

    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb pixel = image.At(x, y);
            out.push_back(pixel.blue);
            out.push_back(pixel.green);
            out.push_back(pixel.red);
        }
        out.resize(out.size() + (stride - width * 3), 0);
    }
    return out;
}

void WriteBmp24(const std::string& path, const RgbImage& image)
{
    WriteFileBytes(path, EncodeBmp24(image));
}
