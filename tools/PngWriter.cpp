// The PNG file's chunks: header, palette, the palette's transparency, the deflated rows.
#include "PngWriter.h"

#include "FileBytes.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::size_t kMaxPaletteSize = 256;
constexpr std::uint8_t kBitDepth = 8;
constexpr std::uint8_t kColourTypePalette = 3;
constexpr std::uint8_t kFilterNone = 0;
constexpr std::uint8_t kOpaque = 255;
constexpr std::uint8_t kTransparent = 0;

// PNG stores its integers highest byte first, the reverse of BMP.
void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

// The type is a four-letter literal; its array has a fifth element, the terminating zero, which is
// not copied. The length written first counts the data alone, without the type or the check.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data)
{
    PutBigEndian32(out, std::uint32_t(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The check covers the type and the data.
    PutBigEndian32(out, std::uint32_t(crc32(0, out.data() + typeStart, uInt(out.size() - typeStart))));
}

// A zlib stream of the bytes.
std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& bytes)
{
    // compressBound gives the worst-case length, so the buffer cannot be too small. compress2
    // reads size as the capacity and overwrites it with the length used, to which the buffer is
    // then cut.
    uLongf size = compressBound(uLong(bytes.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, bytes.data(), uLong(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not deflate the rows");
    out.resize(size);
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodePng8(const RgbImage& image, std::optional<Rgb> transparent)
{
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> rows;
    // The extra byte per row is the filter type that PNG puts before the row's pixels.
    rows.reserve(std::size_t(image.Height()) * (std::size_t(image.Width()) + 1));
    for (int y = 0; y < image.Height(); ++y) {
        rows.push_back(kFilterNone);
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb colour = image.At(x, y);
            // A linear search keeps the palette in order of first appearance; with at most 256
            // entries it stays short.
            auto entry = std::find(palette.begin(), palette.end(), colour);
            if (entry == palette.end()) {
                // Checked only when a new colour turns up, so exactly 256 colours pass and the
                // 257th throws. Indexes thus end at 255 and fit the byte pushed below.
                if (palette.size() == kMaxPaletteSize)
                    throw std::invalid_argument("a palette PNG holds at most 256 colours");
                // Inserting may move the palette's storage, so entry must take the iterator
                // returned here before the index is computed from it.
                entry = palette.insert(palette.end(), colour);
            }
            rows.push_back(std::uint8_t(entry - palette.begin()));
        }
    }

    std::vector<std::uint8_t> header;
    PutBigEndian32(header, std::uint32_t(image.Width()));
    PutBigEndian32(header, std::uint32_t(image.Height()));
    header.insert(header.end(), {kBitDepth, kColourTypePalette, 0, 0, 0}); // deflate, adaptive filters, no interlace

    std::vector<std::uint8_t> paletteBytes;
    for (const Rgb& colour : palette)
        paletteBytes.insert(paletteBytes.end(), {colour.red, colour.green, colour.blue});

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(out, "IHDR", header);
    // PNG requires the palette before both the transparency and the pixel data, so the order of
    // these calls matters.
    PutChunk(out, "PLTE", paletteBytes);
    // One alpha per palette entry up to the transparent one; the entries after it are opaque without one.
    if (const auto key = transparent ? std::find(palette.begin(), palette.end(), *transparent) : palette.end();
        key != palette.end()) {
        // A key at index 2 gives 255, 255, 0. A transparent colour that the picture does not
        // contain gets no chunk at all.
        std::vector<std::uint8_t> alphas(std::size_t(key - palette.begin()), kOpaque);
        alphas.push_back(kTransparent);
        PutChunk(out, "tRNS", alphas);
    }
    PutChunk(out, "IDAT", Deflated(rows));
    PutChunk(out, "IEND", {});
    return out;
}

void WritePng8(const std::string& path, const RgbImage& image, std::optional<Rgb> transparent)
{
    WriteFileBytes(path, EncodePng8(image, transparent));
}
