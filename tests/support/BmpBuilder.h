// The tests' BMP files: the generator's writer, which builds them field by field (tools/BmpWriter.h), and
// files cut short.
#pragma once

#include "BmpWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The first count bytes of a file.
inline Bytes Cut(Bytes bytes, std::size_t count)
{
    bytes.resize(count);
    return bytes;
}
