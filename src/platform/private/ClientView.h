// The client area's widget: where the window's pixels show and its paint, resize and mouse events arrive.
#pragma once

#include <QWidget>

class ClientView final : public QWidget {
public:
    // What the view tells the window it belongs to; each call has entered through Dispatch.
    class Events {
    public:
        // The window system asks for the region to be painted.
        virtual void PaintRequested(const QRegion& region) = 0;
        virtual void Resized() = 0;
        // A left press and release inside the view.
        virtual void Clicked() = 0;

    protected:
        ~Events() = default;
    };

    ClientView(QWidget& parent, Events& events);

    // No paint engine where the view paints on its own native window (the shared-memory presenter).
    QPaintEngine* paintEngine() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Events& events_;
    bool leftPressed_ = false;
};
