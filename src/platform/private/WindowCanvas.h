// The client area's canvas and its way to the window system.
//
// One frame, in three files:
//   FrameCanvas (engine/) keeps the frame's operations until the frame ends;
//   FrameComposer (engine/) then draws the box around them into rows the presenter hands out;
//   the presenter (Presenter.h) shows the parts they drew: ShmPresenter puts them from shared memory,
//   WidgetPresenter repaints them from a surface the size of the client area.
#pragma once

#include "Canvas.h"
#include "FrameCanvas.h"
#include "PixelBuffer.h"
#include "Presenter.h"

#include <memory>
#include <span>

class QWidget;

class WindowCanvas {
public:
    // Chooses the view's presenter; made before the view is first shown.
    explicit WindowCanvas(QWidget& view);
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    TCanvas& Canvas() { return frame_.Canvas(); }
    // The part of the client area the canvas draws on.
    TRect Area() const { return presenter_->Area(); }
    // The client area has this size now; new parts of a surface show the colour. A size whose pixels
    // cannot be had throws, and the canvas keeps its old size (Presenter::Resize).
    void Resize(int width, int height, TColor color);
    // What the frame drew goes to the presenter, which shows it (the application sends what it queued).
    void EndFrame() { frame_.EndFrame(); }
    // Drawing lands only inside the area until Unclip: the part of the window being repainted.
    void ClipTo(std::span<const TRect> area) { frame_.SetClip(area); }
    void Unclip() { frame_.ClearClip(); }

private:
    // The widget presenter's surface; empty where the X server keeps the window's pixels.
    PixelBuffer surface_;
    std::unique_ptr<Presenter> presenter_;
    FrameCanvas frame_;
};
