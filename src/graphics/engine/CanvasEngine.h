// How a canvas carries out the operations asked of it (Canvas.h), now or later.
//
// Each operation is clipped to the canvas's bounds and to a repaint's area, then performed into the
// canvas's grid at once, or kept pending by a canvas that waits: a picture's until its pixels are read
// (Bitmap.cpp), a window's until its frame ends (FrameCanvas). Pending operations are performed later
// into the grid, or into other rows.
//
// A pending operation reads the pixels it names as they were when it was asked for: before anything
// changes pixels that one reads, the canvas that keeps it carries it out. The canvases that keep
// operations pending are registered here for that, a handful at most.
#pragma once

#include "CanvasOperation.h"
#include "FewPointers.h"
#include "PendingOperations.h"

#include <cstddef>
#include <span>
#include <vector>

class CanvasEngine {
public:
    // A canvas over the grid that performs every operation at once.
    explicit CanvasEngine(PixelBuffer& grid) : grid_(grid) {}
    virtual ~CanvasEngine() { Unregister(); }
    CanvasEngine(const CanvasEngine&) = delete;
    CanvasEngine& operator=(const CanvasEngine&) = delete;

    // Carries the operation out: clipped, then kept pending or performed now; Changed follows.
    void Run(const CanvasOperation& operation);
    // The grid with every pending operation carried out.
    const PixelBuffer& Pixels();
    // The grid as it is now: what a copy from this canvas reads.
    const PixelBuffer& Grid() const { return grid_; }

    // Every operation lands only inside these rectangles until ClearClip; none means all of Bounds.
    void SetClip(std::span<const TRect> clip);
    void ClearClip() { clip_.clear(); }

    // Before a picture's pixels change otherwise than through its canvas: the canvases whose pending
    // operations read them, and the picture's own, first carry out what they keep, and a window that
    // shows them as its backdrop forgets it (ShownSource).
    static void PixelsChanging(const PixelBuffer& pixels);
    // Before a picture's keying changes: what is pending for it is carried out, as for its pixels; the
    // pixels themselves stay.
    static void KeyingChanging(const PixelBuffer& pixels);
    // True when a canvas keeps operations pending that change the pixels.
    static bool ChangesPending(const PixelBuffer& pixels) { return PendingOwnerOf(pixels) != nullptr; }

    // Carries out the part of the operation (inside target.area and the canvas's bounds) into the
    // target; where the target writes through and the operation is a draw, the draw writes the target's
    // rows through.
    static void Perform(const CanvasOperation& operation, const PixelTarget& target, const TRect& part);
    // Carries out the operations in order into the part of the target, each within its own part. One
    // drawn over entirely by the next is left out, and a keyed draw over a copy of the same part goes in
    // one pass: each pixel is written once. Only the last one may write the target's rows through: the
    // others' pixels are all in the target by then.
    static void PerformInOrder(std::span<const CanvasOperation> operations, std::span<const TRect> parts,
                               const PixelTarget& target, const TRect& part);

    // Rows drawn together: a canvas that keeps operations for rows another operation reads draws them
    // just before they are read, while they are in this core's cache.
    static constexpr int kRowsTogether = 16;

protected:
    // A canvas over the grid that keeps its pending operations in `pending`, where the engine looks itself
    // whether they read the pixels an operation is about to change: asked before every operation.
    CanvasEngine(PixelBuffer& grid, const PendingOperations& pending) : grid_(grid), pendingOperations_(&pending) {}

    // Called once after each operation with the bounding box of the pixels it wrote.
    virtual void Changed(const TRect& /*area*/) {}
    // The rectangle the canvas's coordinates cover: its grid's, unless its pixels live elsewhere.
    virtual TRect Bounds() const { return TRect{0, 0, grid_.Width(), grid_.Height()}; }
    // False where the canvas cannot keep what lies under a keyed draw's keyed pixels: such a draw fails.
    virtual bool DrawsKeyed() const { return true; }
    // Takes each clipped part of an operation that the canvas keeps pending and returns true; the part is
    // then not performed now. A canvas that keeps one registers (KeepsPending) until it has none.
    virtual bool KeepPending(const CanvasOperation& /*operation*/, const TRect& /*part*/) { return false; }
    virtual void CarryOutPending() {}
    // Carries out what is pending for the grid's rows above bottom at least; a canvas that cannot carry
    // out part of its rows carries out all.
    virtual void CarryOutRowsAbove(int /*bottom*/) { CarryOutPending(); }
    // A canvas whose pending operations make all of its pixels draws them, moved by (dx, dy), into the
    // part of the target where its pixels would be drawn, and returns true; false where its pixels must
    // be read.
    virtual bool DrawPendingInto(const PixelTarget& /*target*/, const TRect& /*part*/, int /*dx*/, int /*dy*/) const
    {
        return false;
    }

    // Registers the canvas as one that keeps operations pending, and Unregister when it keeps none.
    void KeepsPending()
    {
        if (!inRegistry_)
            Register();
    }
    void Unregister();
    bool Registered() const { return inRegistry_; }
    // The registered canvas whose grid the pixels are.
    static CanvasEngine* PendingOwnerOf(const PixelBuffer& pixels);
    // The canvas's own grid as a target.
    PixelTarget GridTarget() const;

private:
    // What is pending for the source's pixels that the part of the operation reads is carried out first.
    static void SourceRowsNeeded(const CanvasOperation& operation, const TRect& part);
    // The keyed draw over the copy in one pass, where the copy is unscaled and reads inside its source.
    static bool PerformKeyedOverCopy(const CanvasOperation& copy, const CanvasOperation& draw, const PixelTarget& target,
                                     const TRect& part);
    // An opaque draw of a picture whose canvas draws its pending operations in place of its pixels.
    static bool DrawnThroughPending(const CanvasOperation& operation, const PixelTarget& target, const TRect& part);
    // Every registered canvas but `except` whose pending operations read the pixels carries them out.
    static void ReadersCarryOut(const PixelBuffer& pixels, const CanvasEngine* except);
    void Register();

    // The canvases with pending operations: a window and the pictures it draws, so a handful at most; one
    // more has the longest registered one carry out what it keeps.
    static inline FewPointers<CanvasEngine, 4> registered_;

    PixelBuffer& grid_;
    // Where the canvas keeps its pending operations; none for one that performs every operation at once.
    const PendingOperations* pendingOperations_ = nullptr;
    std::vector<TRect> clip_;
    // Whether registered_ holds the canvas, known without a search: asked before every operation it keeps.
    bool inRegistry_ = false;
};
