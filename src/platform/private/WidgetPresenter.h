// Presents through Qt's own widget painting, from a surface the size of the client area.
//
// A frame's rows are drawn into the surface and shown by a synchronous repaint that paints them from
// there. Portable (offscreen, Wayland, remote X), but Qt's backing store waits for the window system on
// every flush.
#pragma once

#include "Presenter.h"

#include <QImage>
#include <QObject>
#include <QRegion>
#include <QSize>

class QWidget;

class WidgetPresenter final : public QObject, public Presenter {
public:
    WidgetPresenter(QWidget& view, PixelBuffer& surface);

    TRect Area() const override { return TRect{0, 0, surface_.Width(), surface_.Height()}; }
    void Resize(int width, int height, TColor color) override;
    // The surface's own rows: every row of the box at once.
    FrameRows Rows(const TRect& box) override;
    void Show(const FrameRows& rows, const TRect& band, std::span<const TRect> parts) override;

protected:
    // The view's paint events: those of the presenter's own repaints it paints from the surface itself;
    // of the window system's requests, which the form's window answers, it notes the region.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Paints the region from the surface: inside the view's paint event only.
    void Paint(const QRegion& region);
    void Repaint(const QRegion& region);

    QWidget& view_;
    PixelBuffer& surface_;
    // Wraps the surface's pixels; never owns or copies them.
    QImage image_;
    QSize refusedSize_;
    bool repainting_ = false;
    // The region of the view's paint event under way, and what a frame showed during it outside that
    // region, which is repainted once the event is over.
    QRegion painting_;
    QRegion owed_;
};
