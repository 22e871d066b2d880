// A canvas whose operations wait for the end of its frame, then go into the rows of its output.
//
// Its pixels are shown by another party, as the window system shows a window's. At the end of the frame
// (EndFrame, or whatever must see the operations first) the composer draws them into the rows the frame's
// output hands out, and the output shows what they drew.
#pragma once

#include "Canvas.h"
#include "CanvasEngine.h"
#include "FrameComposer.h"
#include "PendingOperations.h"
#include "ShownSource.h"

class FrameCanvas final : public CanvasEngine {
public:
    // grid: the pixels a copy from the canvas reads, and Pixels gives; the output's own where it keeps
    // them (a surface), else empty.
    FrameCanvas(PixelBuffer& grid, FrameOutput& output) : CanvasEngine(grid, pending_), output_(output) {}

    TCanvas& Canvas() { return canvas_; }
    // The frame's operations go into the output's rows, and the output shows them.
    void EndFrame() { CarryOutPending(); }

protected:
    TRect Bounds() const override { return output_.Area(); }
    // Where the window system keeps the window's pixels, what lies under a keyed pixel is not at hand; a
    // keyed draw fails on every output alike, so that the window's canvas behaves the same everywhere.
    bool DrawsKeyed() const override { return false; }
    bool KeepPending(const CanvasOperation& operation, const TRect& part) override;
    void CarryOutPending() override;

private:
    FrameOutput& output_;
    PendingOperations pending_;
    FrameComposer composer_;
    ShownSource shown_;
    TCanvas canvas_{*this};
};
