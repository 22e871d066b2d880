// The client area's canvas over the window's presenter.
#include "WindowCanvas.h"

#include "PresenterFactory.h"

WindowCanvas::WindowCanvas(QWidget& view) : presenter_(MakePresenter(view, surface_)), frame_(surface_, *presenter_) {}

void WindowCanvas::Resize(int width, int height, TColor color)
{
    if (presenter_->Area() == TRect{0, 0, width, height})
        return;
    // The pending operations' parts lie inside the area they were drawn for.
    frame_.EndFrame();
    presenter_->Resize(width, height, color);
}
