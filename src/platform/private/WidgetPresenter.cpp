// Presents through Qt's widget painting: a synchronous repaint per present.
#include "WidgetPresenter.h"

#include "QtRect.h"

#include <QPainter>
#include <QWidget>

WidgetPresenter::WidgetPresenter(QWidget& view, const PixelBuffer& surface) : view_(view), surface_(surface)
{
    Resized();
}

void WidgetPresenter::Present(const TRect& area)
{
    // A synchronous repaint: the paint event below draws the area and Qt sends it before returning.
    view_.repaint(ToQRect(area));
}

void WidgetPresenter::Paint(std::span<const TRect> area)
{
    QPainter painter(&view_);
    for (const TRect& part : area) {
        const QRect rect = ToQRect(part);
        painter.drawImage(rect.topLeft(), image_, rect);
    }
}

void WidgetPresenter::Resized()
{
    // The image only wraps the surface's pixels; it never owns or copies them.
    image_ = QImage(reinterpret_cast<const uchar*>(surface_.Data()), surface_.Width(), surface_.Height(),
                    qsizetype(surface_.Width()) * qsizetype(sizeof(Pixel)), QImage::Format_RGB32);
}
