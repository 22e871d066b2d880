#include "PngWriter.h"

#include "FileBytes.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

constexpr std::size_t kMaxPaletteSize = 256;
constexpr std::uint8_t kBitDepth = 8;
constexpr std::uint8_t kColourTypePalette = 3;
constexpr std::uint8_t kFilterNone = 0;
// Deflate's stored blocks carry at most this many bytes each.
constexpr std::size_t kStoredBlockLimit = 65535;

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

void PutLittleEndian16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

std::uint32_t Crc32(std::vector<std::uint8_t>::const_iterator first, std::vector<std::uint8_t>::const_iterator last)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < entries.size(); ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (; first != last; ++first)
        crc = table[(crc ^ *first) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& bytes)
{
    constexpr std::uint32_t kModulus = 65521;
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : bytes) {
        a = (a + byte) % kModulus;
        b = (b + a) % kModulus;
    }
    return b << 16 | a;
}

void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data)
{
    PutBigEndian32(out, std::uint32_t(data.size()));
    const auto typeStart = std::ptrdiff_t(out.size());
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian32(out, Crc32(out.begin() + typeStart, out.end()));
}

// A zlib stream that stores the bytes as they are: nothing here needs them smaller.
std::vector<std::uint8_t> ZlibStored(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint8_t> out{0x78, 0x01}; // deflate with a 32 KiB window, no dictionary, check bits
    std::size_t done = 0;
    do {
        const std::size_t length = std::min(kStoredBlockLimit, bytes.size() - done);
        const bool final = done + length == bytes.size();
        out.push_back(final ? 1 : 0); // stored block, final or not
        PutLittleEndian16(out, std::uint32_t(length));
        PutLittleEndian16(out, std::uint32_t(~length & 0xFFFFu));
        out.insert(out.end(), bytes.begin() + std::ptrdiff_t(done), bytes.begin() + std::ptrdiff_t(done + length));
        done += length;
    } while (done < bytes.size());
    PutBigEndian32(out, Adler32(bytes));
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodePng8(const RgbImage& image)
{
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> rows;
    rows.reserve(std::size_t(image.Height()) * (std::size_t(image.Width()) + 1));
    for (int y = 0; y < image.Height(); ++y) {
        rows.push_back(kFilterNone);
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb colour = image.At(x, y);
            auto entry = std::find(palette.begin(), palette.end(), colour);
            if (entry == palette.end()) {
                if (palette.size() == kMaxPaletteSize)
                    throw std::invalid_argument("a palette PNG holds at most 256 colours");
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
    PutChunk(out, "PLTE", paletteBytes);
    PutChunk(out, "IDAT", ZlibStored(rows));
    PutChunk(out, "IEND", {});
    return out;
}

void WritePng8(const std::string& path, const RgbImage& image)
{
    WriteFileBytes(path, EncodePng8(image));
}
