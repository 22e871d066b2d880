// Decodes RLE4, RLE8 and RLE24 pixel data, dropping runs beyond the picture's edges.
#include "BmpRle.h"

#include <algorithm>

namespace {

constexpr const char* kPart = "RLE data";

// Where the next decoded pixel goes. Rows count in stored order, from the bottom for bottom-up
// pictures; the column stops at the row's end, so nothing is written outside the picture.
class RleTarget {
public:
    RleTarget(PixelBuffer& pixels, bool topDown) : pixels_(pixels), topDown_(topDown) {}

    bool Done() const { return row_ >= pixels_.Height(); }

    void Put(Pixel pixel)
    {
        if (x_ >= pixels_.Width() || Done())
            return;
        pixels_.Set(x_++, topDown_ ? row_ : pixels_.Height() - 1 - row_, pixel);
    }

    void NextRow()
    {
        x_ = 0;
        ++row_;
    }

    void Move(int dx, int dy)
    {
        x_ = std::min(x_ + dx, pixels_.Width());
        row_ = std::min(row_ + dy, pixels_.Height());
    }

private:
    PixelBuffer& pixels_;
    bool topDown_;
    int x_ = 0;
    int row_ = 0;
};

Pixel Bgr(const std::uint8_t* bytes)
{
    return PixelOf(RGB(bytes[2], bytes[1], bytes[0]));
}

// Bytes an absolute (literal) group of count pixels occupies, before its padding to a 16-bit boundary.
std::size_t LiteralBytes(BmpEncoding encoding, std::size_t count)
{
    switch (encoding) {
    case BmpEncoding::Rle4:
        return (count + 1) / 2;
    case BmpEncoding::Rle24:
        return count * 3;
    default: // RLE8: a byte per pixel
        return count;
    }
}

Pixel LiteralPixel(BmpEncoding encoding, const BmpPalette& palette, const std::uint8_t* bytes, std::size_t i)
{
    switch (encoding) {
    case BmpEncoding::Rle4:
        return palette[(bytes[i / 2] >> (i % 2 == 0 ? 4 : 0)) & 0x0F];
    case BmpEncoding::Rle24:
        return Bgr(bytes + i * 3);
    default: // RLE8
        return palette[bytes[i]];
    }
}

} // namespace

void DecodeBmpRle(BmpCursor& cursor, const BmpHeader& header, PixelBuffer& pixels)
{
    RleTarget target(pixels, header.topDown);
    const BmpEncoding encoding = header.encoding;
    while (!target.Done() && cursor.Has(2)) {
        const std::uint8_t count = cursor.U8(kPart);
        const std::uint8_t code = cursor.U8(kPart);
        if (count > 0) {
            // A run of one colour; RLE4 alternates the two nibbles' colours, RLE24 spells the colour out.
            Pixel colours[2];
            if (encoding == BmpEncoding::Rle4) {
                colours[0] = header.palette[code >> 4];
                colours[1] = header.palette[code & 0x0F];
            } else if (encoding == BmpEncoding::Rle24) {
                if (!cursor.Has(2))
                    return;
                const std::uint8_t green = cursor.U8(kPart);
                const std::uint8_t red = cursor.U8(kPart);
                colours[0] = colours[1] = PixelOf(RGB(red, green, code));
            } else {
                colours[0] = colours[1] = header.palette[code];
            }
            for (int i = 0; i < count; ++i)
                target.Put(colours[i % 2]);
        } else if (code == 0) {
            target.NextRow();
        } else if (code == 1) {
            return;
        } else if (code == 2) {
            if (!cursor.Has(2))
                return;
            const int dx = cursor.U8(kPart);
            const int dy = cursor.U8(kPart);
            target.Move(dx, dy);
        } else {
            const std::size_t bytes = LiteralBytes(encoding, code);
            const std::size_t padded = bytes + bytes % 2;
            if (!cursor.Has(padded))
                return;
            const std::uint8_t* literal = cursor.Take(padded, kPart).data();
            for (std::size_t i = 0; i < code; ++i)
                target.Put(LiteralPixel(encoding, header.palette, literal, i));
        }
    }
}
