// The choice of a window's presenter.
#pragma once

#include "Presenter.h"

#include <memory>

class QWidget;

// The shared-memory presenter where the window system is a local X server that offers it, else Qt's own
// repaint path, which keeps the window's pixels in surface (the shared-memory presenter leaves it empty:
// the X server keeps them). Made before the view is first shown; the surface outlives the presenter.
std::unique_ptr<Presenter> MakePresenter(QWidget& view, PixelBuffer& surface);
