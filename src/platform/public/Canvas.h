// A drawing surface over a pixel grid: the picture's own or the window's client area.
//
// Does: CopyRect (nearest-pixel scaling, mirroring by a negative extent, clBtnFace outside the source),
// Draw of a picture unscaled with its colour key, Fill, clipping to the grid and to a repaint's area,
// and a note to the owner of each operation's changed box; a pen and a brush that hold a colour.
// Does not: lines, shapes or text (the pen and brush only hold their colours), copy modes other than a
// plain copy, smoothing when scaling, alpha blending.
#pragma once

#include "Color.h"
#include "PixelBuffer.h"
#include "Rect.h"

#include <span>
#include <vector>

class TBitmap;

// Rows of pixels that stand for the area of a canvas's coordinates: the canvas's own grid, or memory of
// the window system's that holds a part of the window.
struct PixelTarget {
    Pixel* first = nullptr;  // the pixel at (area.Left, area.Top)
    std::size_t stride = 0;  // pixels from one row to the next
    TRect area;
    // Read next by another process, not by this one: whole rows go out with streaming stores.
    bool streamed = false;

    Pixel* At(int x, int y) const
    {
        return first + std::size_t(y - area.Top) * stride + std::size_t(x - area.Left);
    }
};

// One drawing operation as asked of a canvas, kept whole so that a canvas can carry it out into another
// target than its own grid.
struct CanvasOperation {
    enum class Kind { Copy, Draw, Fill };
    Kind kind = Kind::Fill;
    // Copy: the target rectangle as given (extents may be negative); Fill: the rectangle.
    TRect area;
    // Copy: the source's pixels (nullptr for none) and rectangle.
    const PixelBuffer* source = nullptr;
    TRect sourceRect;
    // Draw: the picture and its place.
    const TBitmap* picture = nullptr;
    int x = 0, y = 0;
    // Fill.
    TColor color = 0;
};

class TPen {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }

private:
    TColor color_ = clBlack;
};

class TBrush {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }

private:
    TColor color_ = RGB(255, 255, 255);
};

class TCanvas {
public:
    explicit TCanvas(PixelBuffer& target) : target_(&target) {}
    virtual ~TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen* Pen() { return &pen_; }
    TBrush* Brush() { return &brush_; }

    // Copies source's sourceRect into dest, nearest-pixel scaled when the two differ in size and
    // mirrored when an extent is negative. Pixels outside the source picture (or from a missing
    // source) come out as clBtnFace, at the same scale as the rest.
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);

    // Draws the picture unscaled at (x, y); keyed pixels of a transparent picture leave the
    // target as it is. A missing or empty picture draws nothing.
    void Draw(int x, int y, const TBitmap* picture);

    // Fills rect with the colour (used by the window before a repaint).
    void Fill(const TRect& rect, TColor color);

    const PixelBuffer& Pixels() const { return *target_; }

    // Before a picture's pixels or keying change: the canvas that holds operations for later (a window,
    // until the end of its frame) first carries out those held, if one of them reads the pixels.
    static void PixelsChanging(const PixelBuffer& pixels);

protected:
    // Every drawing operation lands only inside these rectangles; an empty list means the whole grid.
    void SetClip(std::span<const TRect> clip);
    void ClearClip() { clip_.clear(); }
    // Called once after each operation with the bounding box of the pixels it wrote.
    virtual void Changed(const TRect& /*area*/) {}
    // The rectangle the canvas's coordinates cover: its grid's, unless its pixels live elsewhere.
    virtual TRect Bounds() const { return TRect{0, 0, target_->Width(), target_->Height()}; }
    // A canvas whose pixels live elsewhere (a window's, held by the window system) takes each part of an
    // operation, clipped, and returns true; the part is then not drawn into the grid.
    virtual bool DrawElsewhere(const CanvasOperation& /*operation*/, const TRect& /*part*/) { return false; }
    // Carries out the part of the operation (inside target.area and the canvas's bounds) into the target.
    void Perform(const CanvasOperation& operation, const PixelTarget& target, const TRect& part) const;
    // A canvas that holds operations says so while it holds any (one canvas at a time: a new holder
    // has the last one carry out what it holds), and answers for them here.
    void BecomeHolder();
    void StopHolding();
    virtual bool HeldReads(const PixelBuffer& /*pixels*/) const { return false; }
    virtual void CarryOutHeld() {}

private:
    void Run(const CanvasOperation& operation);
    PixelTarget GridTarget() const;

    static inline TCanvas* holder_ = nullptr;

    PixelBuffer* target_;
    TPen pen_;
    TBrush brush_;
    std::vector<TRect> clip_;
};
