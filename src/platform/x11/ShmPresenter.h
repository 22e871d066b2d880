// Presents on a local X server through shared memory, pipelined.
//
// The client view is a native window of its own that Qt's backing store leaves alone, and the server
// keeps its pixels. A frame's rows go into a ring of shared memory and are put from there: the server
// copies one frame while the program draws the next. An expose repaints through the form's OnPaint,
// drawn the same way.
#pragma once

#include "Presenter.h"
#include "ShmRing.h"

#include <array>
#include <cstdint>
#include <memory>

class QWidget;

class ShmPresenter final : public Presenter {
public:
    // nullptr where the application is not on X11, or the server cannot share memory with it.
    static std::unique_ptr<ShmPresenter> Create(QWidget& view);

    TRect Area() const override { return area_; }
    // The server keeps the window's pixels, and shows its own background in new parts until an expose
    // has them repainted.
    void Resize(int width, int height, TColor) override { area_ = TRect{0, 0, width, height}; }
    // Room in the ring for as many of the box's rows as a chunk holds; none while the view is hidden,
    // whose first expose repaints it through OnPaint.
    FrameRows Rows(const TRect& box) override;
    // Queues a put of each part; the application sends them (FormPort::Flush).
    void Show(const FrameRows& rows, const TRect& band, std::span<const TRect> parts) override;

private:
    ShmPresenter(QWidget& view, xcb_connection_t* connection, std::unique_ptr<ShmRing> ring);
    // The view's X window, made by Qt when the top-level window was.
    std::uint32_t Window();

    QWidget& view_;
    xcb_connection_t* connection_;
    std::unique_ptr<ShmRing> ring_;
    // The properties by which the desktop's tools tell a program's windows.
    std::array<std::uint32_t, 4> ownProperties_;
    std::uint32_t window_ = 0;
    TRect area_;
};
