/*
 * Keeps a list of the live presenters, which each joins when constructed and leaves when
 * destroyed, so that one call can flush them all. A new presenter uses shared memory where that
 * can be set up, else widget painting.
 */
#include "Presenter.h"

#include "WidgetPresenter.h"
#ifdef FRAMOLUX_HAVE_SHM
#include "ShmPresenter.h"
#endif

#include <vector>

namespace {

std::vector<Presenter*>& LivePresenters()
{
    static std::vector<Presenter*> presenters;
    return presenters;
}

} // namespace

Presenter::Presenter()
{
    LivePresenters().push_back(this);
}

Presenter::~Presenter()
{
    std::erase(LivePresenters(), this);
}

void FlushPresented()
{
    for (Presenter* presenter : LivePresenters())
        presenter->Flush();
}

std::unique_ptr<Presenter> MakePresenter(QWidget& view, const PixelBuffer& surface)
{
#ifdef FRAMOLUX_HAVE_SHM
    if (auto shared = ShmPresenter::Create(view, surface))
        return shared;
#endif
    return std::make_unique<WidgetPresenter>(view, surface);
}
