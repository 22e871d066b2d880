// Pixel copies into memory that another process reads next.
#pragma once

#include "PixelBuffer.h"

#include <cstddef>

// Copies count pixels with streaming stores where the CPU has them: memory that the X server reads
// next, on another core, and that this process writes again only much later, so loading it into this
// core's cache first (as plain stores do) is wasted. The stores are weakly ordered: a fence must come
// between them and the request that tells the reader (ShmRing::Put has it).
void StreamPixels(Pixel* to, const Pixel* from, std::size_t count);
// Streams the keyed draw of count pixels of a key mask (Keying.h) over under's.
void StreamKeyed(Pixel* to, const Pixel* under, const Pixel* add, std::size_t count);
