// Presents through Qt's own widget painting: portable (offscreen, Wayland, remote X), but Qt's backing
// store waits for the window system on every flush.
#pragma once

#include "Presenter.h"

#include <QImage>

class QWidget;

class WidgetPresenter final : public Presenter {
public:
    WidgetPresenter(QWidget& view, const PixelBuffer& surface);

    void Present(const TRect& area) override;
    void Paint(std::span<const TRect> area) override;
    void Resized() override;
    bool PaintsOnScreen() const override { return false; }
    void Flush() noexcept override {}

private:
    QWidget& view_;
    const PixelBuffer& surface_;
    QImage image_;
};
