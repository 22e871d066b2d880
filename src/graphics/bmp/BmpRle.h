// Run-length decoding of BMP pixel data: RLE4, RLE8 and the OS/2 RLE24.
#pragma once

#include "BmpCursor.h"
#include "BmpHeader.h"
#include "PixelBuffer.h"

// Decodes from the cursor into pixels, a picture of the header's size. Pixels the data never sets keep
// their colour; runs beyond a row's end or the last row are dropped. The data may end anywhere: a
// missing end-of-picture code is common, so running out of bytes ends the picture instead of failing.
void DecodeBmpRle(BmpCursor& cursor, const BmpHeader& header, PixelBuffer& pixels);
