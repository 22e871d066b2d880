#include "ShmPresenter.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWidget>

// After Qt: Xlib's macros (None, Bool, KeyPress...) would clash with Qt's names.
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>

namespace {

// Eight chunks of 2 MiB: room for dozens of frames of the largest sprite in flight, and for a full
// backdrop in a few bands.
constexpr std::size_t kChunkBytes = std::size_t{2} << 20;
constexpr int kChunkCount = 8;

Display* XlibDisplay()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

} // namespace

std::unique_ptr<ShmPresenter> ShmPresenter::Create(QWidget& view, const PixelBuffer& surface)
{
    Display* display = XlibDisplay();
    if (display == nullptr)
        return nullptr;
    std::unique_ptr<ShmRing> ring = ShmRing::Attach(display, kChunkBytes, kChunkCount);
    if (ring == nullptr)
        return nullptr;
    return std::unique_ptr<ShmPresenter>(new ShmPresenter(view, surface, display, std::move(ring)));
}

ShmPresenter::ShmPresenter(QWidget& view, const PixelBuffer& surface, Display* display, std::unique_ptr<ShmRing> ring)
    : view_(view), surface_(surface), display_(display), ring_(std::move(ring)),
      gc_(XCreateGC(display, DefaultRootWindow(display), 0, nullptr))
{
    // The view gets an X window of its own, which Qt's backing store neither paints nor flushes: its
    // pixels come from the ring alone. Qt still delivers its expose events as paint events.
    view_.setAttribute(Qt::WA_NativeWindow);
    view_.setAttribute(Qt::WA_PaintOnScreen);
}

ShmPresenter::~ShmPresenter()
{
    XFreeGC(display_, gc_);
}

void ShmPresenter::Present(const TRect& area)
{
    Put(area);
}

void ShmPresenter::Paint(const QRegion& region)
{
    for (const QRect& rect : region)
        Put(TRect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()});
}

void ShmPresenter::Flush()
{
    XFlush(display_);
}

void ShmPresenter::Put(const TRect& area)
{
    const TRect part = Intersect(area, TRect{0, 0, surface_.Width(), surface_.Height()});
    if (part.IsEmpty())
        return;
    const int width = int(part.Width());
    // An area larger than a chunk goes in bands of whole rows.
    const int bandRows = int(std::min<std::size_t>(ring_->ChunkPixels() / std::size_t(width), std::size_t(part.Height())));
    const unsigned long window = view_.winId();
    for (int top = part.Top; top < part.Bottom; top += bandRows) {
        const int rows = std::min(bandRows, part.Bottom - top);
        Pixel* band = ring_->Take(std::size_t(width) * std::size_t(rows));
        for (int y = 0; y < rows; ++y)
            std::memcpy(band + std::size_t(y) * std::size_t(width), surface_.Row(top + y) + part.Left,
                        std::size_t(width) * sizeof(Pixel));
        ring_->Put(window, gc_, band, width, rows, part.Left, top);
    }
}
