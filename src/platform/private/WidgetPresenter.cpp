// Presents through Qt's widget painting: a synchronous repaint per frame.
#include "WidgetPresenter.h"

#include "QtRect.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

QRegion RegionOf(std::span<const TRect> parts)
{
    std::vector<QRect> rects;
    rects.reserve(parts.size());
    for (const TRect& part : parts)
        rects.push_back(ToQRect(part));
    // setRects takes the rectangles as they come: they must not overlap, and must be sorted by
    // top, then left.
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace

WidgetPresenter::WidgetPresenter(QWidget& view, PixelBuffer& surface) : view_(view), surface_(surface)
{
    view_.installEventFilter(this);
}

void WidgetPresenter::Resize(int width, int height, TColor color)
{
    const QSize size(width, height);
    // A size that failed before returns quietly here, without a second throw.
    if ((width == surface_.Width() && height == surface_.Height()) || size == refusedSize_)
        return;
    try {
        surface_.Resize(width, height, PixelOf(color));
    } catch (...) {
        refusedSize_ = size;
        throw;
    }
    refusedSize_ = QSize();
    // The image only points at the surface's pixels, so it is made anew after every resize, which
    // may move them.
    image_ = QImage(reinterpret_cast<const uchar*>(surface_.Data()), surface_.Width(), surface_.Height(),
                    qsizetype(surface_.Width()) * qsizetype(sizeof(Pixel)), QImage::Format_RGB32);
}

FrameRows WidgetPresenter::Rows(const TRect& box)
{
    // Rows are a whole surface width apart, not a box width: in a surface 800 wide, a box at left
    // 10, top 5 starts at pixel 4010.
    return FrameRows{surface_.Row(box.Top) + box.Left, std::size_t(surface_.Width()), int(box.Height()), true};
}

void WidgetPresenter::Show(const FrameRows&, const TRect&, std::span<const TRect> parts)
{
    const QRegion region = RegionOf(parts);
    if (!view_.testAttribute(Qt::WA_WState_InPaintEvent)) {
        Repaint(region);
        return;
    }
    // Inside the view's paint event only its region can be painted: the rest once the event is over.
    Paint(region & painting_);
    const QRegion later = region - painting_;
    if (later.isEmpty())
        return;
    // Only the first leftover starts the timer; later ones join owed_. The exchange empties owed_
    // before repainting, so that a leftover arising then starts a new timer. With this as context,
    // the timer dies with the presenter.
    if (owed_.isEmpty())
        QTimer::singleShot(0, this, [this] { Repaint(std::exchange(owed_, QRegion())); });
    owed_ += later;
}

void WidgetPresenter::Repaint(const QRegion& region)
{
    // Qt paints the region and sends it to the window system before it returns.
    repainting_ = true;
    // The paint event arrives in eventFilter during this call, where the flag tells it from a
    // window system's request.
    view_.repaint(region);
    repainting_ = false;
}

void WidgetPresenter::Paint(const QRegion& region)
{
    QPainter painter(&view_);
    for (const QRect& rect : region)
        painter.drawImage(rect.topLeft(), image_, rect);
}

bool WidgetPresenter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &view_ || event->type() != QEvent::Paint)
        return false;
    const QRegion& region = static_cast<QPaintEvent*>(event)->region();
    if (repainting_) {
        Paint(region);
        // True keeps the event from the view, whose own handler would draw over the frame.
        return true;
    }
    painting_ = region;
    return false;
}
