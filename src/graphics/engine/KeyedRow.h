// Keyed rows drawn with plain stores, into memory that this core reads again soon.
#pragma once

#include "PixelBuffer.h"

#include <cstddef>

// Writes the keyed draw of count pixels of a key mask (Keying.h) over under's to out, which may be under
// itself. A vector at a time, with no test of whether out overlaps the inputs otherwise: a row of the
// normal sprite is two vectors, and the compiler's own loop spent more on its checks than on them.
void DrawKeyedRow(Pixel* out, const Pixel* under, const Pixel* add, std::size_t count);
