// Keyed rows drawn with plain stores, into memory that this core reads again soon.
#pragma once

#include "PixelBuffer.h"

#include <cstddef>

// Rows of count pixels each: a row of out, under and add lies its stride of pixels after the one before.
struct KeyedRows {
    Pixel* out;
    std::size_t outStride;
    const Pixel* under;
    std::size_t underStride;
    const Pixel* add;
    std::size_t addStride;
    std::size_t count;
    std::size_t rows;
};

// Writes the keyed draw of each row of a key mask (Keying.h, add) over under's to out, whose rows may be
// under's themselves, from the top row down. A vector at a time, with no test of whether out overlaps the
// inputs otherwise: a row of the normal sprite is two vectors, and the compiler's own loop spent more on
// its checks than on them. All rows in one call: a call per row, with its choice of the processor's
// variant, cost as much as the row's pixels.
void DrawKeyedRows(const KeyedRows& rows);
