/*
 * Enlarges a picture by looking up, for each result pixel, the source pixel its coordinates fall
 * in.
 */
#include "PixelArtScale.h"

#include <stdexcept>

RgbImage ScaledUp(const RgbImage& image, int factor)
{
    if (factor < 1)
        throw std::invalid_argument("a scale factor must be a whole number of at least 1");
    RgbImage scaled(image.Width() * factor, image.Height() * factor);
    // With factor 3, result columns 0 to 2 read source column 0.
    for (int y = 0; y < scaled.Height(); ++y)
        for (int x = 0; x < scaled.Width(); ++x)
            scaled.Set(x, y, image.At(x / factor, y / factor));
    return scaled;
}
