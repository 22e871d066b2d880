// What the window shows without the sprite: the backdrop at the client origin and clBtnFace beyond it.
#pragma once

#include "PixelView.h"
#include "Rect.h"

// Fills scenery with the backdrop, and clBtnFace where the backdrop ends.
void PaintScenery(const PixelView& scenery, const PixelBuffer& backdrop);

// Copies rect of the scenery into the rows of target (rect's size), clBtnFace where rect leaves the
// scenery, so that a sprite beyond the backdrop composes over what the window shows there.
void CopyFromScenery(const PixelView& scenery, const TRect& rect, const PixelView& target);
