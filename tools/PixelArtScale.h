// Enlarges pixel art by a whole factor, each pixel becoming a square block, so its edges stay sharp.
#pragma once

#include "RgbImage.h"

// Nearest-neighbour scaling: pixel (x, y) of the result is pixel (x / factor, y / factor) of image, so no
// colour is mixed and no colour is added. Throws std::invalid_argument when factor is below 1.
RgbImage ScaledUp(const RgbImage& image, int factor);
