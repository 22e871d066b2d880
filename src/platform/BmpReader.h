// Reader of Windows BMP pictures: decodes bytes into pixels, or fails with the user's words.
#pragma once

#include "Exception.h"
#include "PixelBuffer.h"

#include <cstdint>
#include <span>
#include <string>

// A picture the reader refuses. Message() is one of the failure texts the user sees;
// Detail() names the defect precisely, for logs and for bmpdump.
class BmpError : public Exception {
public:
    BmpError(const char* message, std::string detail) : Exception(message), detail_(std::move(detail)) {}
    const std::string& Detail() const { return detail_; }

private:
    std::string detail_;
};

// Decodes a whole file's bytes. An empty span gives an empty picture.
// Throws BmpError with FailureText::StreamReadError, ::InvalidBitmap or ::OutOfMemory.
PixelBuffer DecodeBmp(std::span<const std::uint8_t> bytes);

// Opens the file by the name as given and decodes it. A file that cannot be opened or is not a
// regular file fails with "Cannot open file <name>"; a read error with FailureText::StreamReadError.
PixelBuffer ReadBmpFile(const std::string& fileName);
