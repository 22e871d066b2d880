// What the window shows without the sprite: the backdrop at the client origin and clBtnFace beyond it.
#pragma once

#include "PixelView.h"

// Fills scenery with the backdrop, and clBtnFace where the backdrop ends.
void PaintScenery(const PixelView& scenery, const PixelBuffer& backdrop);

