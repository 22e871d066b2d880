// The client area's events, each into its window through Dispatch.
#include "ClientView.h"

#include "Dispatch.h"

#include <QMouseEvent>
#include <QPaintEvent>

ClientView::ClientView(QWidget& parent, Events& events) : QWidget(&parent), events_(events)
{
    // Every pixel comes from the canvas: the toolkit must neither clear nor fill behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

QPaintEngine* ClientView::paintEngine() const
{
    return testAttribute(Qt::WA_PaintOnScreen) ? nullptr : QWidget::paintEngine();
}

// Every event handler below enters the layer through Dispatch: a failure in it, an allocation of the
// surface included, is reported and the program goes on; none reaches Qt's event loop.

void ClientView::paintEvent(QPaintEvent* event)
{
    Dispatch([&] { events_.PaintRequested(event->region()); });
}

void ClientView::resizeEvent(QResizeEvent*)
{
    Dispatch([this] { events_.Resized(); });
}

void ClientView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
}

void ClientView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !leftPressed_)
        return;
    leftPressed_ = false;
    if (rect().contains(event->position().toPoint()))
        Dispatch([this] { events_.Clicked(); });
}
