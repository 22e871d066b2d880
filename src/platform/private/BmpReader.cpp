// The picture reader's stages in order: file size, headers, then the rows or the run-length data.
#include "BmpReader.h"

#include "BmpCursor.h"
#include "BmpHeader.h"
#include "BmpRle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>
#include <vector>

namespace {

void DecodeIndexedRow(const std::uint8_t* in, Pixel* out, const BmpHeader& header)
{
    const int bits = header.bitCount;
    const int perByte = 8 / bits;
    const unsigned indexMask = (1u << bits) - 1;
    for (int x = 0; x < header.width; ++x) {
        const int shift = 8 - bits * (x % perByte + 1); // the leftmost pixel is in the high bits
        out[x] = header.palette[(in[x / perByte] >> shift) & indexMask];
    }
}

void DecodeBgrRow(const std::uint8_t* in, Pixel* out, const BmpHeader& header)
{
    for (int x = 0; x < header.width; ++x, in += 3)
        out[x] = PixelOf(RGB(in[2], in[1], in[0]));
}

void DecodeMaskedRow(const std::uint8_t* in, Pixel* out, const BmpHeader& header)
{
    const int bytesPerPixel = header.bitCount / 8;
    for (int x = 0; x < header.width; ++x, in += bytesPerPixel) {
        std::uint32_t value = 0;
        for (int i = bytesPerPixel - 1; i >= 0; --i)
            value = (value << 8) | in[i];
        out[x] = PixelOf(RGB(header.red.Extract(value), header.green.Extract(value), header.blue.Extract(value)));
    }
}

// Pixel data cut short fails as a read error, like any other part of the file that ends early, rather
// than showing a picture the file does not hold. The rows are taken as a whole before a pixel is made,
// so a header that claims a large picture over a few bytes allocates nothing. Only the last row may
// lack its padding, which some writers leave out.
PixelBuffer DecodeUncompressed(BmpCursor& cursor, const BmpHeader& header)
{
    // The pixel count is within BmpLimits::MaxPixelCount, so these products stay far below 2^64.
    const std::uint64_t stride = header.RowStride();
    const std::uint64_t dataBytes = stride * std::uint64_t(header.height - 1) + header.RowBytes();
    const std::uint8_t* data = cursor.Take(std::size_t(dataBytes), "pixel data").data();

    const auto decodeRow = header.encoding == BmpEncoding::Indexed ? DecodeIndexedRow
                           : header.encoding == BmpEncoding::Bgr24 ? DecodeBgrRow
                                                                   : DecodeMaskedRow;
    PixelBuffer pixels(header.width, header.height, PixelOf(clBlack));
    for (int row = 0; row < header.height; ++row) {
        const int y = header.topDown ? row : header.height - 1 - row;
        decodeRow(data + std::size_t(row) * stride, pixels.Row(y), header);
    }
    return pixels;
}

// Undefined pixels of an RLE picture are black, one of the two renderings such files are meant to allow.
PixelBuffer DecodeCompressed(BmpCursor& cursor, const BmpHeader& header)
{
    PixelBuffer pixels(header.width, header.height, PixelOf(clBlack));
    DecodeBmpRle(cursor, header, pixels);
    return pixels;
}

[[noreturn]] void CannotOpen(const std::string& fileName, const std::string& reason)
{
    throw BmpError(Format(FailureText::CannotOpenFile, {fileName}), reason);
}

std::string SystemReason(int error)
{
    return std::system_category().message(error);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

std::vector<std::uint8_t> ReadAll(const FileDescriptor& file, std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(file.Get(), bytes.data() + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw BmpError(FailureText::StreamReadError, SystemReason(errno));
        if (n == 0)
            break; // the file shrank since it was measured: what is there is the file
        got += std::size_t(n);
    }
    bytes.resize(got);
    return bytes;
}

} // namespace

PixelBuffer DecodeBmp(std::span<const std::uint8_t> bytes, std::uint64_t maxPixelCount)
{
    if (bytes.empty())
        return {};
    BmpCursor cursor(bytes);
    // A caller may only lower the limit: the size arithmetic relies on it.
    const BmpHeader header = ReadBmpHeader(cursor, std::min(maxPixelCount, BmpLimits::MaxPixelCount));
    cursor.Seek(header.pixelOffset, "the pixel data");
    try {
        return header.Compressed() ? DecodeCompressed(cursor, header) : DecodeUncompressed(cursor, header);
    } catch (const std::bad_alloc&) {
        throw BmpError(FailureText::OutOfMemory, "no memory for " + std::to_string(header.width) + " x " +
                                                     std::to_string(header.height) + " pixels");
    }
}

PixelBuffer ReadBmpFile(const std::string& fileName)
{
    // Non-blocking, so that a named pipe without a writer is refused below instead of hanging the open.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        CannotOpen(fileName, SystemReason(errno));
    const FileDescriptor file(fd);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        CannotOpen(fileName, SystemReason(errno));
    if (!S_ISREG(status.st_mode))
        CannotOpen(fileName, "not a regular file");
    const auto size = std::uint64_t(status.st_size);
    if (size > BmpLimits::MaxFileBytes)
        throw BmpError(FailureText::InvalidBitmap, "the file's " + std::to_string(size) +
                                                       " bytes exceed the limit of " +
                                                       std::to_string(BmpLimits::MaxFileBytes));
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadAll(file, std::size_t(size));
    } catch (const std::bad_alloc&) {
        throw BmpError(FailureText::OutOfMemory, "no memory for the file's " + std::to_string(size) + " bytes");
    }
    return DecodeBmp(bytes);
}
