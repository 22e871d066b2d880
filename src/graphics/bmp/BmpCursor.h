// The picture reader's view of a file's bytes: every read checks the bytes left first.
#pragma once

#include "BmpError.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

// Little-endian reads from a byte span. Each read names the part of the file it belongs to; reading
// past the end fails with "Stream read error" and a detail saying where the file ends.
//
// A cursor may hold only the first bytes of a longer file (the headers, read before the pixel data):
// then skips and seeks reach to the file's end, while reads stay within the bytes held.
class BmpCursor {
public:
    explicit BmpCursor(std::span<const std::uint8_t> bytes) : BmpCursor(bytes, bytes.size()) {}
    BmpCursor(std::span<const std::uint8_t> held, std::size_t fileSize) : held_(held), size_(fileSize) {}

    std::size_t Offset() const { return offset_; }
    std::size_t Size() const { return size_; }
    bool Has(std::size_t count) const { return count <= size_ - offset_; }

    std::span<const std::uint8_t> Take(std::size_t count, const char* part)
    {
        Require(count, part);
        // Only the reader's own layout can ask for more than it held: no file gets here.
        if (offset_ + count > held_.size())
            throw std::logic_error(std::string("the reader holds too few bytes for the ") + part);
        const auto taken = held_.subspan(offset_, count);
        offset_ += count;
        return taken;
    }

    std::uint8_t U8(const char* part) { return Take(1, part)[0]; }

    std::uint16_t U16(const char* part)
    {
        const auto b = Take(2, part);
        return std::uint16_t(b[0] | (b[1] << 8));
    }

    std::uint32_t U32(const char* part)
    {
        const auto b = Take(4, part);
        return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
               (std::uint32_t{b[3]} << 24);
    }

    std::int32_t I32(const char* part) { return std::int32_t(U32(part)); }

    void Skip(std::size_t count, const char* part)
    {
        Require(count, part);
        offset_ += count;
    }

    // Moves to an absolute offset, which may be anywhere up to the end of the file.
    void Seek(std::uint64_t offset, const char* part)
    {
        if (offset > size_)
            throw BmpError(FailureText::StreamReadError, std::string(part) + " starts at byte " +
                                                             std::to_string(offset) + ", past the end of the " +
                                                             std::to_string(size_) + "-byte file");
        offset_ = std::size_t(offset);
    }

private:
    void Require(std::size_t count, const char* part) const
    {
        if (!Has(count))
            throw BmpError(FailureText::StreamReadError, "the file ends at byte " + std::to_string(size_) +
                                                             ", within the " + part);
    }

    std::span<const std::uint8_t> held_;
    std::size_t size_;
    std::size_t offset_ = 0;
};
