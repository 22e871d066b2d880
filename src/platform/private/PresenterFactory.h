// The choice of a window's presenter.
#pragma once

#include "Presenter.h"

#include <memory>

class QWidget;

// The shared-memory presenter where the window system is a local X server that offers it, else Qt's own
// repaint path. Made before the view is first shown; the surface outlives the presenter (the shared-memory
// presenter keeps none: the window canvas draws straight into its memory).
std::unique_ptr<Presenter> MakePresenter(QWidget& view, const PixelBuffer& surface);
