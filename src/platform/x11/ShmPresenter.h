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
    // Has the drawing carried out into the ring for the box, band by band, and queues a put of each of
    // the cover's rectangles in a band (none: the whole band).
    void PutBox(const TRect& box, std::span<const TRect> cover, const StraightDrawing& drawing);
    // Has the drawing carried out into staging_ a few rows at a time, and sends them into the room: its
    // last operation does where the rows are wide enough, else a stream of their own.
    void DrawInRows(const StraightDrawing& drawing, Pixel* room, const TRect& band);
    // The view's X window, made by Qt when the top-level window was.
    std::uint32_t Window();

    QWidget& view_;
    xcb_connection_t* connection_;
    std::unique_ptr<ShmRing> ring_;
    // The properties by which the desktop's tools tell a program's windows.
    std::array<std::uint32_t, 4> ownProperties_;
    std::uint32_t window_ = 0;
    // The cover's rectangles in one band, kept so that a put allocates nothing.
    std::array<TRect, kMostCoverRects> parts_{};
    // A few rows of a box as its operations draw them, before they go into the ring; it grows to the
    // widest box, and never shrinks, so that frames of one size allocate nothing.
    std::vector<Pixel> staging_;
};
