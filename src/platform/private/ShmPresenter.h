// Presents on a local X server through shared memory: the client view is a native window of its own that
// Qt's backing store leaves alone, and every present copies the area from the surface into the ring and
// puts it from there, pipelined: the server copies one frame while the program draws the next.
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
    static std::unique_ptr<ShmPresenter> Create(QWidget& view, const PixelBuffer& surface);

    void Present(const TRect& area) override;
    void Paint(std::span<const TRect> area) override;
    void Resized() override {}
    bool PaintsOnScreen() const override { return true; }
    void Flush() noexcept override;

private:
    ShmPresenter(QWidget& view, const PixelBuffer& surface, xcb_connection_t* connection, std::unique_ptr<ShmRing> ring);
    void Put(const TRect& area);
    // The view's X window, made by Qt when the top-level window was.
    std::uint32_t Window();

    QWidget& view_;
    const PixelBuffer& surface_;
    xcb_connection_t* connection_;
    std::unique_ptr<ShmRing> ring_;
    // The properties by which the desktop's tools tell a program's windows.
    std::array<std::uint32_t, 4> ownProperties_;
    std::uint32_t window_ = 0;
};
