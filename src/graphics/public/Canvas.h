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

#include <array>
#include <cstddef>
#include <span>
#include <vector>

class TBitmap;

// Memory that a target's rows go on to once drawn, with streaming stores: the window system's. The last
// operation drawn into the target may write its own pixels there itself, and stream the target's others
// around them, instead of writing into the target: each pixel is then written once. Where it does not
// (not a draw, or no part in the target), the owner sends the target's rows on itself.
struct OnwardRows {
    Pixel* first = nullptr; // where the target's first pixel goes; rows as far apart as the target's
    bool sent = false;      // set once every row of the target went there
};

// Rows of pixels that stand for the area of a canvas's coordinates: the canvas's own grid, or rows of a
// part of the window on their way to the window system.
struct PixelTarget {
    Pixel* first = nullptr;  // the pixel at (area.Left, area.Top)
    std::size_t stride = 0;  // pixels from one row to the next
    TRect area;
    OnwardRows* onward = nullptr; // none: the rows stay in the target, for its owner to read or send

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
    // The pixels the operation reads: Copy: the source's (nullptr for none); Draw: the picture's.
    const PixelBuffer* source = nullptr;
    // Copy: the source's rectangle.
    TRect sourceRect;
    // Draw: the picture and its place.
    const TBitmap* picture = nullptr;
    int x = 0, y = 0;
    // Fill.
    TColor color = 0;

    // Writes every pixel of its area, whatever was there: all but a keyed draw.
    bool Opaque() const;
    // A copy of the source rectangle's size and orientation: no scaling, no mirroring.
    bool UnscaledCopy() const
    {
        return kind == Kind::Copy && area.Width() == sourceRect.Width() && area.Height() == sourceRect.Height();
    }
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
    virtual ~TCanvas() { StopHolding(); }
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

    // The grid with every operation drawn into it: what the canvas holds is carried out first.
    const PixelBuffer& Pixels();

    // Before a picture's pixels or keying change otherwise than through its canvas: the canvases that hold
    // operations reading them, and the picture's own, first carry out what they hold.
    static void PixelsChanging(const PixelBuffer& pixels);

protected:
    // Every drawing operation lands only inside these rectangles; an empty list means the whole grid.
    void SetClip(std::span<const TRect> clip);
    void ClearClip() { clip_.clear(); }
    // Called once after each operation with the bounding box of the pixels it wrote.
    virtual void Changed(const TRect& /*area*/) {}
    // The rectangle the canvas's coordinates cover: its grid's, unless its pixels live elsewhere.
    virtual TRect Bounds() const { return TRect{0, 0, target_->Width(), target_->Height()}; }

    // Holding operations for later: a window's until the end of its frame, whose operations then reach
    // the window system together; a picture's until its pixels are read, when each band of rows is drawn
    // by all its operations at once, and drawn on from cache by the reader.
    // The canvas takes each clipped part of an operation that it holds and returns true; the part is then
    // not drawn now.
    virtual bool Hold(const CanvasOperation& /*operation*/, const TRect& /*part*/) { return false; }
    // A canvas that holds operations says so while it holds any, and answers for them here.
    void BecomeHolder();
    void StopHolding();
    bool Holding() const;
    virtual bool HeldReads(const PixelBuffer& /*pixels*/) const { return false; }
    virtual void CarryOutHeld() {}
    // Carries out what is held for the grid's rows above bottom at least; a canvas that cannot carry out
    // part of its rows carries out all.
    virtual void CarryOutRowsAbove(int /*bottom*/) { CarryOutHeld(); }
    // A canvas whose held operations make all of its pixels draws them, moved by (dx, dy), into the part
    // of the target where its pixels would be drawn, and returns true; false where its pixels must be
    // read.
    virtual bool DrawHeldInto(const PixelTarget& /*target*/, const TRect& /*part*/, int /*dx*/, int /*dy*/) const
    {
        return false;
    }
    static TCanvas* HolderOf(const PixelBuffer& pixels);

    // Carries out the part of the operation (inside target.area and the canvas's bounds) into the target;
    // where the target has onward rows and the operation is a draw, it sends the target's rows there.
    void Perform(const CanvasOperation& operation, const PixelTarget& target, const TRect& part) const;
    // Carries out the operations in order into the part of the target, each moved by (dx, dy) and within
    // its own part. One drawn over entirely by the next is left out, and a keyed draw over a copy of the
    // same part goes in one pass: each pixel is written once. Only the last one gets the target's onward
    // rows: the others' pixels are all in the target by then.
    void PerformInOrder(std::span<const CanvasOperation> operations, std::span<const TRect> parts,
                        const PixelTarget& target, const TRect& part, int dx, int dy) const;
    // The canvas's own grid.
    PixelTarget GridTarget() const;
    // Rows drawn together: an operation on a picture that holds operations has them draw these rows just
    // before it reads them, while they are in this core's cache.
    static constexpr int kRowsTogether = 16;

private:
    void Run(const CanvasOperation& operation);
    // What is held for the source's pixels that the part of the operation reads is carried out first.
    static void SourceRowsNeeded(const CanvasOperation& operation, const TRect& part);
    // The keyed draw over the copy in one pass, where the copy is unscaled and reads inside its source.
    static bool PerformKeyedOverCopy(const CanvasOperation& copy, const CanvasOperation& draw, const PixelTarget& target,
                                     const TRect& part);
    // An opaque draw of a picture whose canvas draws its held operations in place of its pixels.
    static bool DrawnThroughHolder(const CanvasOperation& operation, const PixelTarget& target, const TRect& part);
    // Every canvas but except that holds operations reading the pixels carries them out.
    static void ReadersCarryOut(const PixelBuffer& pixels, const TCanvas* except);

    // The canvases holding operations: a window and the pictures it draws, so a handful at most; one more
    // has the longest holding one carry out what it holds.
    static constexpr std::size_t kMostHolders = 4;
    static inline std::array<TCanvas*, kMostHolders> holders_{};
    static inline std::size_t holderCount_ = 0;

    PixelBuffer* target_;
    TPen pen_;
    TBrush brush_;
    std::vector<TRect> clip_;
};
