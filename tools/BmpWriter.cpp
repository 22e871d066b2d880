// The BMP file's two headers, written field by field.
#include "BmpWriter.h"

#include "FileBytes.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
// 72 dots per inch, the value most programs write.
constexpr std::uint32_t kPixelsPerMetre = 2835;

// Shifting out the lowest byte first gives BMP's byte order whatever the host's own: 2835 is
// 0x0B13 and goes out in four bytes as 13 0B 00 00. With two bytes, the upper half of the value is
// dropped.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

} // namespace

// Packs each pixel as 0xRRGGBB for the template overload, which handles the bottom-up row order
// and the padding; At is therefore asked with ordinary top-down coordinates.
BmpBuilder BmpBuilder::Rgb24(const RgbImage& image)
{
    return Rgb24(image.Width(), image.Height(), [&](int x, int y) {
        const Rgb pixel = image.At(x, y);
        return std::uint32_t{pixel.red} << 16 | std::uint32_t{pixel.green} << 8 | pixel.blue;
    });
}

std::vector<std::uint8_t> BmpBuilder::Build() const
{
    // Masks and palette entries take four bytes each. A plain 24-bit picture has neither, so its
    // pixels start at 14 + 40 = 54.
    const std::size_t headers = kFileHeaderSize + kInfoHeaderSize + 4 * masks.size() + 4 * palette.size();
    std::vector<std::uint8_t> out;
    out.reserve(headers + pixels.size());
    out.push_back(std::uint8_t(signature[0]));
    out.push_back(std::uint8_t(signature[1]));
    PutLittleEndian(out, std::uint32_t(headers + pixels.size()), 4);
    PutLittleEndian(out, 0, 4); // reserved
    // An override changes only this field; the pixels still follow the tables directly.
    PutLittleEndian(out, pixelOffset.value_or(std::uint32_t(headers)), 4);

    PutLittleEndian(out, infoHeaderSize, 4);
    PutLittleEndian(out, std::uint32_t(width), 4);
    PutLittleEndian(out, std::uint32_t(height), 4); // positive: bottom row first
    PutLittleEndian(out, planes, 2);
    PutLittleEndian(out, bitCount, 2);
    PutLittleEndian(out, compression, 4);
    // Taken from the bytes held, not from width and height, so the sizes stay true even when those
    // fields are not.
    PutLittleEndian(out, std::uint32_t(pixels.size()), 4);
    PutLittleEndian(out, kPixelsPerMetre, 4);
    PutLittleEndian(out, kPixelsPerMetre, 4);
    PutLittleEndian(out, colorsUsed, 4);
    PutLittleEndian(out, 0, 4); // important colours

    for (const std::uint32_t mask : masks)
        PutLittleEndian(out, mask, 4);
    for (const std::uint32_t colour : palette)
        PutLittleEndian(out, colour, 4);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

void WriteBmp24(const std::string& path, const RgbImage& image)
{
    WriteFileBytes(path, BmpBuilder::Rgb24(image).Build());
}
