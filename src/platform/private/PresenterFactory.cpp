// Chooses a window's presenter: shared memory where the X server offers it, else Qt's repaint path.
#include "PresenterFactory.h"

#include "WidgetPresenter.h"
#ifdef FRAMOLUX_HAVE_XCB
#include "ShmPresenter.h"
#endif

std::unique_ptr<Presenter> MakePresenter(QWidget& view, PixelBuffer& surface)
{
#ifdef FRAMOLUX_HAVE_XCB
    if (auto shared = ShmPresenter::Create(view))
        return shared;
#endif
    return std::make_unique<WidgetPresenter>(view, surface);
}
