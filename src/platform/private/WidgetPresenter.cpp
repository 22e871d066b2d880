#include "WidgetPresenter.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

WidgetPresenter::WidgetPresenter(QWidget& view, const PixelBuffer& surface) : view_(view), surface_(surface)
{
    Resized();
}

void WidgetPresenter::Present(const TRect& area)
{
    // A synchronous repaint: the paint event below draws the area and Qt sends it before returning.
    view_.repaint(QRect(area.Left, area.Top, int(area.Width()), int(area.Height())));
}

void WidgetPresenter::Paint(const QRegion& region)
{
    QPainter painter(&view_);
    for (const QRect& rect : region)
        painter.drawImage(rect.topLeft(), image_, rect);
}

void WidgetPresenter::Resized()
{
    // The image only wraps the surface's pixels; it never owns or copies them.
    image_ = QImage(reinterpret_cast<const uchar*>(surface_.Data()), surface_.Width(), surface_.Height(),
                    qsizetype(surface_.Width()) * qsizetype(sizeof(Pixel)), QImage::Format_RGB32);
}
