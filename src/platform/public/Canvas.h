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

protected:
    // Every drawing operation lands only inside these rectangles; an empty list means the whole grid.
    void SetClip(std::span<const TRect> clip);
    void ClearClip() { clip_.clear(); }
    // Called once after each operation with the bounding box of the pixels it wrote.
    virtual void Changed(const TRect& /*area*/) {}

private:
    template <typename PerClipRect>
    void ForEachClipped(const TRect& area, PerClipRect&& draw);

    PixelBuffer* target_;
    TPen pen_;
    TBrush brush_;
    std::vector<TRect> clip_;
};
