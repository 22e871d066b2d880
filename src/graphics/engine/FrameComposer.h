// How a frame's operations reach the memory that shows them.
//
// The composer draws the box around what they drew into rows that the frame's output hands out (a
// window's presenter), band by band, and has the output show the parts the operations drew: or the
// whole band, where the window shows its backdrop's own pixels at the rest (ShownSource).
//
//   FrameCanvas::EndFrame -> FrameComposer::Compose -> FrameOutput::Rows (memory for a band of the box)
//                                                   -> CanvasEngine::PerformInOrder (the band's pixels)
//                                                   -> FrameOutput::Show (the drawn parts, or the band)
#pragma once

#include "CanvasOperation.h"
#include "DrawnArea.h"
#include "ShownSource.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

// Memory an output hands out for rows of a frame's box.
struct FrameRows {
    Pixel* first = nullptr; // the first row's first pixel; nullptr: nothing would show the rows
    std::size_t stride = 0; // pixels from one row to the next
    int count = 0;          // rows handed out
    // The rows are where the window's pixels stay from frame to frame (a surface): the pixels of the box
    // that no operation draws keep their value. Otherwise only the parts shown count.
    bool keepsPixels = false;
};

// Where a frame goes: memory for its rows, and a way to show parts of them.
class FrameOutput {
public:
    // The part of the canvas's coordinates that the output can show.
    virtual TRect Area() const = 0;
    // Memory for the box's rows from its top: as many as the output hands out at once, at least one; or
    // none where nothing would show them.
    virtual FrameRows Rows(const TRect& box) = 0;
    // Shows these parts (inside band) of the rows drawn into rows, whose first lies at band's top-left.
    virtual void Show(const FrameRows& rows, const TRect& band, std::span<const TRect> parts) = 0;

protected:
    ~FrameOutput() = default;
};

class FrameComposer {
public:
    FrameComposer();

    // Draws the operations, each within its part, into rows of the output, and has the output show what
    // they drew; of the rest of their box only pixels that the window shows as they are in its backdrop
    // (shown), sent from the backdrop. False where the output handed out no rows for part of the box.
    // Allocates nothing.
    bool Compose(std::span<const CanvasOperation> operations, std::span<const TRect> parts, FrameOutput& output,
                 const ShownSource& shown);

private:
    // The box's rows band by band as the output hands them out; a band's parts of the cover (none: all of
    // the band) are shown, or, where gapsFrom is given, the whole band with the gaps drawn from it.
    bool ComposeBox(std::span<const CanvasOperation> operations, std::span<const TRect> parts, const TRect& box,
                    std::span<const TRect> cover, const PixelBuffer* gapsFrom, FrameOutput& output);
    // The band's pixels into its rows: a block at a time in cache, written on with streaming stores; in
    // place where the rows keep the window's pixels or are too wide for the block.
    void DrawBand(std::span<const CanvasOperation> operations, std::span<const TRect> parts, const FrameRows& rows,
                  const TRect& band, const PixelBuffer* gapsFrom);
    // The backdrop that the box's gaps are drawn from, or nullptr where the window may show anything
    // else in one of them.
    const PixelBuffer* GapsShownFrom(const ShownSource& shown, const TRect& bounds) const;

    DrawnArea area_;
    // The cover's rectangles in one band.
    std::array<TRect, kMostCoverRects> shown_{};
    // A few rows of a band as the operations draw them, before they go on.
    std::vector<Pixel> block_;
};
