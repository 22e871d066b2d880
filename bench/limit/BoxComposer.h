// The one pass that composes a frame's box: the scenery under it with the sprite keyed over it, written
// once into the shared memory the server reads the box from.
#pragma once

#include "KeyedSprite.h"
#include "PixelView.h"
#include "Rect.h"

// Composes box (in scenery coordinates) into out, row for row: the sprite's pixels where they are drawn
// and (spriteX, spriteY) places them, the scenery's everywhere else. The box lies inside the scenery;
// the sprite starts in it, at most one pixel from its top-left corner, and may reach beyond its right and
// bottom edges, where the box is cut to what is in view (those of the sprite's pixels are left out); out
// has the box's size and gets no pixel beyond it, so that its rows may follow each other unpadded, as the
// server's direct path for a put wants them. The pixels go out with streaming stores, aligned within each row (eight at a
// time where the CPU has AVX2): the server, not this process, reads them next, so they need not pass
// through this CPU's cache. An opaque sprite in a box narrower than kLeastOpaqueCopyWidth goes through
// the keyed pass, which draws every one of its pixels.
void ComposeBox(const PixelView& scenery, const TRect& box, int spriteX, int spriteY, const KeyedSprite& sprite,
                const PixelView& out);

// Boxes at least this wide copy an opaque sprite's rows and read the scenery only beside them. Narrower
// ones go through the keyed pass in one stream per row: the copy's three parts per row each start and end
// off a vector's boundary, and their single-pixel stores cost more than reading the scenery under the
// sprite (measured 2026-12-19: 1.1 to 1.6 times the frames from 16x12 to 64x48, within the runs' spread
// from 128x96 on).
inline constexpr int kLeastOpaqueCopyWidth = 128;
