// Reads and checks a BMP file's headers, channel masks and colour table before any pixel.
#include "BmpHeader.h"

#include <algorithm>
#include <bit>
#include <string>

namespace {

constexpr std::size_t kFileHeaderBytes = 14;

[[noreturn]] void Refuse(const std::string& detail)
{
    throw BmpError(FailureText::InvalidBitmap, detail);
}

std::string Hex(std::uint8_t byte)
{
    constexpr char digits[] = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 15]};
}

// The three families of info header; the size field tells them apart.
enum class InfoKind { Os2Core, Os2V2, Windows };

InfoKind InfoKindOf(std::uint32_t size)
{
    switch (size) {
    case 12:
        return InfoKind::Os2Core;
    case 16:
    case 64:
        return InfoKind::Os2V2;
    case 40:
    case 52:
    case 56:
    case 108:
    case 124:
        return InfoKind::Windows;
    default:
        Refuse("info header size " + std::to_string(size) + " is none of 12, 16, 40, 52, 56, 64, 108, 124");
    }
}

// The info header's fields the reader uses, as stored. Fields a short header lacks read as 0.
struct InfoHeader {
    InfoKind kind = InfoKind::Windows;
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    bool hasMasks = false; // red, green and blue masks inside the header (52 bytes and more)
    std::uint32_t masks[3] = {};
};

InfoHeader ReadInfoHeader(BmpCursor& cursor)
{
    InfoHeader info;
    info.size = cursor.U32("info header");
    info.kind = InfoKindOf(info.size);
    // Taking the whole header at once makes a file that ends inside it a read error, as for the file header.
    BmpCursor fields(cursor.Take(info.size - 4, "info header"));
    if (info.kind == InfoKind::Os2Core) {
        info.width = fields.U16("info header");
        info.height = fields.U16("info header");
    } else {
        info.width = fields.I32("info header");
        info.height = fields.I32("info header");
    }
    info.planes = fields.U16("info header");
    info.bitCount = fields.U16("info header");
    if (info.size >= 40) {
        info.compression = fields.U32("info header");
        fields.Skip(12, "info header"); // image size and densities: neither is needed to decode
        info.colorsUsed = fields.U32("info header");
        fields.Skip(4, "info header"); // important colours
    }
    if (info.kind == InfoKind::Windows && info.size >= 52) {
        info.hasMasks = true;
        for (std::uint32_t& mask : info.masks)
            mask = fields.U32("info header");
    }
    return info;
}

// What the compression field asks for. OS/2 v2 headers give 3 and 4 other meanings than Windows.
enum class Compression { None, Rle8, Rle4, Rle24, Bitfields, AlphaBitfields };

Compression CompressionOf(const InfoHeader& info)
{
    const bool os2 = info.kind != InfoKind::Windows;
    switch (info.compression) {
    case 0:
        return Compression::None;
    case 1:
        return Compression::Rle8;
    case 2:
        return Compression::Rle4;
    case 3:
        if (os2)
            Refuse("compression 3 (OS/2 Huffman 1D) is not supported");
        return Compression::Bitfields;
    case 4:
        if (os2)
            return Compression::Rle24;
        Refuse("compression 4 (embedded JPEG) is not supported");
    case 5:
        Refuse("compression 5 (embedded PNG) is not supported");
    case 6:
        return Compression::AlphaBitfields;
    default:
        Refuse("compression " + std::to_string(info.compression) + " is unknown");
    }
}

[[noreturn]] void RefuseBitCount(std::uint32_t bitCount, const char* allowed)
{
    Refuse("bit count " + std::to_string(bitCount) + " is not " + allowed);
}

BmpEncoding EncodingOf(Compression compression, std::uint32_t bitCount)
{
    switch (compression) {
    case Compression::None:
        if (bitCount == 1 || bitCount == 2 || bitCount == 4 || bitCount == 8)
            return BmpEncoding::Indexed;
        if (bitCount == 16 || bitCount == 32)
            return BmpEncoding::Masked;
        if (bitCount == 24)
            return BmpEncoding::Bgr24;
        RefuseBitCount(bitCount, "1, 2, 4, 8, 16, 24 or 32 (uncompressed)");
    case Compression::Rle8:
        if (bitCount != 8)
            RefuseBitCount(bitCount, "8 (RLE8)");
        return BmpEncoding::Rle8;
    case Compression::Rle4:
        if (bitCount != 4)
            RefuseBitCount(bitCount, "4 (RLE4)");
        return BmpEncoding::Rle4;
    case Compression::Rle24:
        if (bitCount != 24)
            RefuseBitCount(bitCount, "24 (RLE24)");
        return BmpEncoding::Rle24;
    case Compression::Bitfields:
    case Compression::AlphaBitfields:
        break;
    }
    if (bitCount != 16 && bitCount != 32)
        RefuseBitCount(bitCount, "16 or 32 (channel masks)");
    return BmpEncoding::Masked;
}

void SetGeometry(BmpHeader& header, const InfoHeader& info, std::uint64_t maxPixelCount)
{
    if (info.width <= 0)
        Refuse("width is " + std::to_string(info.width) + ", must be positive");
    if (info.height == 0)
        Refuse("height is 0");
    const std::int64_t height = info.height < 0 ? -info.height : info.height;
    // Both factors are below 2^32, so the product cannot overflow.
    const std::uint64_t pixelCount = std::uint64_t(info.width) * std::uint64_t(height);
    if (pixelCount > maxPixelCount)
        Refuse(std::to_string(info.width) + " x " + std::to_string(height) + " pixels exceed the limit of " +
               std::to_string(maxPixelCount));
    header.width = int(info.width);
    header.height = int(height);
    header.topDown = info.height < 0;
}

// Masks come from the header, from the 12 or 16 bytes after a 40-byte header, or are the defaults.
void SetChannels(BmpHeader& header, const InfoHeader& info, Compression compression, BmpCursor& cursor)
{
    std::uint32_t masks[3];
    if (compression == Compression::None) {
        const bool wide = header.bitCount == 32;
        masks[0] = wide ? 0x00FF0000u : 0x7C00u;
        masks[1] = wide ? 0x0000FF00u : 0x03E0u;
        masks[2] = wide ? 0x000000FFu : 0x001Fu;
    } else if (info.hasMasks) {
        std::copy(std::begin(info.masks), std::end(info.masks), masks);
    } else {
        for (std::uint32_t& mask : masks)
            mask = cursor.U32("colour masks");
        if (compression == Compression::AlphaBitfields)
            cursor.Skip(4, "colour masks"); // alpha is ignored
    }
    header.red = BmpChannel(masks[0]);
    header.green = BmpChannel(masks[1]);
    header.blue = BmpChannel(masks[2]);
}

// The table holds the announced number of entries (or 2^bitCount), but never reaches into the pixels:
// OS/2 files in particular give no count and let the pixel offset end a short table.
void SetPalette(BmpHeader& header, const InfoHeader& info, BmpCursor& cursor)
{
    const std::size_t entryBytes = info.kind == InfoKind::Os2Core ? 3 : 4;
    const std::uint64_t announced = info.colorsUsed != 0 ? info.colorsUsed : std::uint64_t{1} << header.bitCount;
    const std::uint64_t room = (header.pixelOffset - cursor.Offset()) / entryBytes;
    const std::size_t entries = std::size_t(std::min(announced, room));
    // No index reaches beyond 255: the entries after it must be in the file but are not read.
    const std::size_t used = std::min(entries, header.palette.size());
    const auto table = cursor.Take(used * entryBytes, "colour table");
    cursor.Skip((entries - used) * entryBytes, "colour table");

    header.palette.fill(PixelOf(clBlack));
    for (std::size_t i = 0; i < used; ++i) {
        const auto* entry = table.data() + i * entryBytes;
        header.palette[i] = PixelOf(RGB(entry[2], entry[1], entry[0]));
    }
}

} // namespace

BmpChannel::BmpChannel(std::uint32_t mask)
    : mask_(mask), shift_(mask == 0 ? 0 : unsigned(std::countr_zero(mask))), max_(mask >> shift_)
{
}

std::uint64_t UncompressedDataBytes(const BmpHeader& header)
{
    // The pixel count is within BmpLimits::MaxPixelCount, so these products stay far below 2^64.
    return header.RowStride() * std::uint64_t(header.height - 1) + header.RowBytes();
}

BmpHeader ReadBmpHeader(BmpCursor& cursor, std::uint64_t maxPixelCount)
{
    // The whole file header is read before its signature is looked at, so any file shorter than it is a
    // read error, whatever its first bytes.
    BmpCursor fileHeader(cursor.Take(kFileHeaderBytes, "14-byte file header"));
    const std::uint8_t b = fileHeader.U8("file header");
    const std::uint8_t m = fileHeader.U8("file header");
    if (b != 'B' || m != 'M')
        Refuse("the file starts with bytes " + Hex(b) + " " + Hex(m) + ", not \"BM\" (42 4D)");
    fileHeader.Skip(8, "file header"); // file size and reserved fields: the file size is often wrong
    BmpHeader header;
    header.pixelOffset = fileHeader.U32("file header");

    const InfoHeader info = ReadInfoHeader(cursor);
    if (info.planes != 1)
        Refuse("planes is " + std::to_string(info.planes) + ", must be 1");
    const Compression compression = CompressionOf(info);
    header.encoding = EncodingOf(compression, info.bitCount);
    header.bitCount = int(info.bitCount);
    SetGeometry(header, info, maxPixelCount);

    if (header.encoding == BmpEncoding::Masked)
        SetChannels(header, info, compression, cursor);
    if (header.pixelOffset < cursor.Offset())
        Refuse("pixel data offset " + std::to_string(header.pixelOffset) + " lies inside the headers, which end at " +
               std::to_string(cursor.Offset()));
    if (header.encoding == BmpEncoding::Indexed || header.encoding == BmpEncoding::Rle4 ||
        header.encoding == BmpEncoding::Rle8)
        SetPalette(header, info, cursor);
    return header;
}
