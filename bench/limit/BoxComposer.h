// The one pass that composes a frame's box: the scenery under it with the sprite keyed over it, written
// once into the shared memory the server reads the box from.
#pragma once

#include "KeyedSprite.h"
#include "PixelView.h"
#include "Rect.h"

#include <cstddef>
#include <vector>

class BoxComposer {
public:
    // Rows go through a block of blockPixels in this core's cache; the default fills 16 KiB.
    explicit BoxComposer(std::size_t blockPixels = kBlockPixels);

    // Composes box (in scenery coordinates) into out, row for row: the sprite's pixels where they are
    // drawn and (spriteX, spriteY) places them, the scenery's everywhere else. The box lies inside the
    // scenery; the sprite starts in it, at most one pixel from its top-left corner, and may reach beyond
    // its right and bottom edges, where the box is cut to what is in view (those of the sprite's pixels
    // are left out); out has the box's size, its rows following each other with no gap, as the server's
    // direct path for a put wants them, and gets no pixel beyond it. The pixels go out with streaming
    // stores: the server, not this process, reads them next, so they need not pass through this CPU's
    // cache.
    //
    // Rows that fit the block are composed there, as many as it holds, and streamed on as one run, the
    // box's rows following each other: only the run's two ends are not whole vectors. Streamed row by row
    // instead, every row's ends cost single-pixel stores, as many as the vectors of a 256-pixel row, and
    // an opaque sprite's row, copied in three parts, six of them (measured 2026-12-19: a fifth to three
    // fifths more frames of opaque sprites up to 256x192 through the block). An opaque sprite has every
    // pixel drawn, so the keyed compose draws it too, reading the scenery under it from cache. Rows wider
    // than the block are streamed one by one, an opaque sprite's copied without reading under it.
    void Compose(const PixelView& scenery, const TRect& box, int spriteX, int spriteY, const KeyedSprite& sprite,
                 const PixelView& out);

    static constexpr std::size_t kBlockPixels = (std::size_t{16} << 10) / sizeof(Pixel);

private:
    std::vector<Pixel> block_;
};
