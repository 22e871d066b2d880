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

// Decodes count stored rows from the first on, held in data one stride apart.
void DecodeRows(const std::uint8_t* data, int first, int count, const BmpHeader& header, PixelBuffer& pixels)
{
    const auto decodeRow = header.encoding == BmpEncoding::Indexed ? DecodeIndexedRow
                           : header.encoding == BmpEncoding::Bgr24 ? DecodeBgrRow
                                                                   : DecodeMaskedRow;
    const std::size_t stride = std::size_t(header.RowStride());
    for (int i = 0; i < count; ++i) {
        const int row = first + i;
        const int y = header.topDown ? row : header.height - 1 - row;
        decodeRow(data + std::size_t(i) * stride, pixels.Row(y), header);
    }
}

// Pixel data cut short fails as a read error, like any other part of the file that ends early, rather
// than showing a picture the file does not hold. The rows are taken as a whole before a pixel is made,
// so a header that claims a large picture over a few bytes allocates nothing. Only the last row may
// lack its padding, which some writers leave out.
PixelBuffer DecodeUncompressed(BmpCursor& cursor, const BmpHeader& header)
{
    const std::uint8_t* data = cursor.Take(std::size_t(UncompressedDataBytes(header)), "pixel data").data();
    PixelBuffer pixels(header.width, header.height, PixelOf(clBlack));
    DecodeRows(data, 0, header.height, header, pixels);
    return pixels;
}

// Undefined pixels of an RLE picture are black, one of the two renderings such files are meant to allow.
PixelBuffer DecodeCompressed(BmpCursor& cursor, const BmpHeader& header)
{
    PixelBuffer pixels(header.width, header.height, PixelOf(clBlack));
    DecodeBmpRle(cursor, header, pixels);
    return pixels;
}

// Runs a decoding step whose memory is the picture's size, failing in the user's words when it runs out.
template <typename Decode>
PixelBuffer WithPictureMemory(const BmpHeader& header, Decode&& decode)
{
    try {
        return decode();
    } catch (const std::bad_alloc&) {
        throw BmpError(FailureText::OutOfMemory, "no memory for " + std::to_string(header.width) + " x " +
                                                     std::to_string(header.height) + " pixels");
    }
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

// Fills `into` from the offset on and returns the bytes it got: fewer where the file ends first (it
// may have shrunk since it was measured: what is there is the file).
std::size_t ReadAt(const FileDescriptor& file, std::uint64_t offset, std::span<std::uint8_t> into)
{
    std::size_t got = 0;
    while (got < into.size()) {
        const ssize_t n = ::pread(file.Get(), into.data() + got, into.size() - got, off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw BmpError(FailureText::StreamReadError, SystemReason(errno));
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    return got;
}

std::vector<std::uint8_t> ReadBytesAt(const FileDescriptor& file, std::uint64_t offset, std::size_t count)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(count);
    } catch (const std::bad_alloc&) {
        throw BmpError(FailureText::OutOfMemory, "no memory for " + std::to_string(count) + " bytes of the file");
    }
    bytes.resize(ReadAt(file, offset, bytes));
    return bytes;
}

// About this many bytes of pixel data are read at a time: a load holds the decoded picture and one
// chunk of the file, not the whole pixel data besides.
constexpr std::uint64_t kChunkBytes = std::uint64_t{1} << 20;

// An uncompressed picture's rows, read and decoded a chunk of whole rows at a time. The file's size
// has been checked to hold them all, so a shorter read means the file shrank meanwhile.
PixelBuffer ReadUncompressed(const FileDescriptor& file, const BmpHeader& header)
{
    const std::uint64_t stride = header.RowStride();
    const int rowsPerChunk = int(std::clamp<std::uint64_t>(kChunkBytes / stride, 1, std::uint64_t(header.height)));
    PixelBuffer pixels(header.width, header.height, PixelOf(clBlack));
    std::vector<std::uint8_t> chunk(std::size_t(stride) * std::size_t(rowsPerChunk));
    for (int first = 0; first < header.height; first += rowsPerChunk) {
        const int count = std::min(rowsPerChunk, header.height - first);
        const bool last = first + count == header.height;
        const std::size_t bytes = std::size_t(stride) * std::size_t(count - 1) +
                                  std::size_t(last ? header.RowBytes() : stride);
        if (ReadAt(file, header.pixelOffset + stride * std::uint64_t(first), {chunk.data(), bytes}) < bytes)
            throw BmpError(FailureText::StreamReadError, "the file shrank while its pixel data was read");
        DecodeRows(chunk.data(), first, count, header, pixels);
    }
    return pixels;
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
    return WithPictureMemory(header, [&] {
        return header.Compressed() ? DecodeCompressed(cursor, header) : DecodeUncompressed(cursor, header);
    });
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
    if (size == 0)
        return {};

    // The headers first, from the file's first bytes: a picture they refuse costs no read of its pixels.
    const std::size_t headBytes = std::size_t(std::min<std::uint64_t>(size, kMaxHeaderBytes));
    const std::vector<std::uint8_t> head = ReadBytesAt(file, 0, headBytes);
    BmpCursor cursor(head, head.size() < headBytes ? head.size() : std::size_t(size));
    const BmpHeader header = ReadBmpHeader(cursor, BmpLimits::MaxPixelCount);
    cursor.Seek(header.pixelOffset, "the pixel data");

    // Then the pixel data. An uncompressed picture's must all be in the file before any of it is read.
    if (!header.Compressed()) {
        cursor.Skip(std::size_t(UncompressedDataBytes(header)), "pixel data");
        return WithPictureMemory(header, [&] { return ReadUncompressed(file, header); });
    }
    const std::vector<std::uint8_t> data = ReadBytesAt(file, header.pixelOffset, cursor.Size() - cursor.Offset());
    BmpCursor pixelData(data);
    return WithPictureMemory(header, [&] { return DecodeCompressed(pixelData, header); });
}
