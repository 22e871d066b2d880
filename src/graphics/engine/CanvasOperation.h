// A drawing operation kept as data, and the rows it is carried out into.
#pragma once

#include "Color.h"
#include "PixelBuffer.h"
#include "Rect.h"

#include <cstddef>

// The frame's rows in the window system's memory that a block of them, drawn in cache first, goes to
// (FrameComposer). The last operation drawn into the block may write the rows there itself: its own
// pixels computed there, the block's others copied around them, so that each pixel is written once.
struct WriteThrough {
    Pixel* first = nullptr;  // where the block's first row goes
    std::size_t stride = 0;  // pixels from one row to the next there
    bool written = false;    // set once every row of the block is there
};

// Rows of pixels that stand for an area of a canvas's coordinates: a canvas's own grid, a frame's rows,
// or a block of them.
struct PixelTarget {
    Pixel* first = nullptr;  // the pixel at (area.Left, area.Top)
    std::size_t stride = 0;  // pixels from one row to the next
    TRect area;
    WriteThrough* writeThrough = nullptr; // none: the rows stay in the target

    Pixel* At(int x, int y) const
    {
        return first + std::size_t(y - area.Top) * stride + std::size_t(x - area.Left);
    }
    // The same rows standing for the area moved by (dx, dy).
    PixelTarget Moved(int dx, int dy) const
    {
        PixelTarget moved = *this;
        moved.area = ::Moved(area, dx, dy);
        return moved;
    }
};

// One drawing operation as asked of a canvas, kept whole so that it can be carried out later, or into
// other rows than the canvas's own grid. It names the pixels it reads, not the pictures that hold them.
struct CanvasOperation {
    enum class Kind { Copy, Draw, Fill };
    Kind kind = Kind::Fill;
    // Copy: the target rectangle as given (extents may be negative); Fill: the rectangle.
    TRect area;
    // The pixels the operation reads: Copy: the source's (nullptr for none); Draw: the picture's.
    const PixelBuffer* source = nullptr;
    // Copy: the source's rectangle.
    TRect sourceRect;
    // Draw: the picture's key mask (Keying.h), one pixel for each of source's; nullptr where the picture
    // draws opaque.
    const Pixel* mask = nullptr;
    // Draw: where the picture's top-left pixel goes.
    int x = 0, y = 0;
    // Fill.
    TColor color = 0;

    // Writes every pixel of its area, whatever was there: all but a keyed draw.
    bool Opaque() const { return kind != Kind::Draw || mask == nullptr; }
    // A copy of the source rectangle's size and orientation: no scaling, no mirroring.
    bool UnscaledCopy() const
    {
        return kind == Kind::Copy && area.Width() == sourceRect.Width() && area.Height() == sourceRect.Height();
    }
};
