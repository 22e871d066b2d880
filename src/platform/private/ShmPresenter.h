// Presents on a local X server through shared memory: the client view is a native window of its own that
// Qt's backing store leaves alone, whose pixels the server holds. Every drawing operation on the window
// is carried out straight into the ring, those of a frame together, and put from there, pipelined: the server copies one frame while
// the program draws the next. An expose repaints through the form's OnPaint, drawn the same way.
#pragma once

#include "Presenter.h"
#include "ShmRing.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

class ShmPresenter final : public Presenter {
public:
    // nullptr where the application is not on X11, or the server cannot share memory with it.
    static std::unique_ptr<ShmPresenter> Create(QWidget& view);

    // The drawing went to the server as it was made: nothing is left to show.
    void Present(const TRect&) override {}
    void Paint(std::span<const TRect>) override {}
    void Resized() override {}
    bool DrawsStraight() const override { return true; }
    void DrawStraight(const DrawnArea& area, const StraightDrawing& drawing) override;
    bool PaintsOnScreen() const override { return true; }
    void Flush() noexcept override;

private:
    ShmPresenter(QWidget& view, xcb_connection_t* connection, std::unique_ptr<ShmRing> ring);
    // Has the drawing carried out into the ring for the box, band by band, and queues the puts, each
    // clipped to the cover's rectangles in its band (none: the whole band).
    void PutBox(const TRect& box, std::span<const TRect> cover, const StraightDrawing& drawing);
    // Has the drawing carried out a few rows at a time into staging_, in this core's cache, and streams
    // the rows from there into the room in whole cache lines.
    void DrawStaged(const StraightDrawing& drawing, Pixel* room, std::size_t stride, const TRect& band);
    // The view's X window, made by Qt when the top-level window was.
    std::uint32_t Window();

    QWidget& view_;
    xcb_connection_t* connection_;
    std::unique_ptr<ShmRing> ring_;
    // The properties by which the desktop's tools tell a program's windows.
    std::array<std::uint32_t, 4> ownProperties_;
    std::uint32_t window_ = 0;
    // The clip of a band's put, kept so that a put allocates nothing.
    std::array<xcb_rectangle_t, kMostCoverRects> clip_{};
    // Rows of a narrow box as its operations draw them, before they go into the ring; made once, at its
    // largest.
    std::vector<Pixel> staging_;
};
