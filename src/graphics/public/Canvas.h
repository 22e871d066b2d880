// A drawing surface: a picture's own, or the window's client area. What the program draws with.
//
// Does: CopyRect (nearest-pixel scaling, mirroring by a negative extent, clBtnFace outside the source),
// Draw of a picture unscaled with its colour key, Fill, clipping to the surface; a pen and a brush that
// hold a colour. Does not: lines, shapes or text (the pen and brush only hold their colours), copy modes
// other than a plain copy, smoothing when scaling, alpha blending, a transparent picture drawn on the
// window (it fails: the window system keeps the window's pixels, so what would show under the keyed ones
// is not at hand).
//
// When and into what memory an operation is carried out is the canvas's engine's (engine/CanvasEngine.h):
// a picture's canvas keeps its operations until its pixels are read, the window's until its frame ends.
// What is drawn looks the same as if each operation were carried out at once.
#pragma once

#include "Color.h"
#include "PixelBuffer.h"
#include "Rect.h"

#include <memory>

class CanvasEngine;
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
    // A canvas over the caller's grid, drawn into at once.
    explicit TCanvas(PixelBuffer& grid);
    // The canvas of an engine that decides when and into what its operations are carried out.
    explicit TCanvas(CanvasEngine& engine);
    ~TCanvas();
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

    // The surface's pixels with every operation drawn into them.
    const PixelBuffer& Pixels();

private:
    std::unique_ptr<CanvasEngine> ownEngine_; // a canvas over the caller's grid only
    CanvasEngine& engine_;
    TPen pen_;
    TBrush brush_;
};
