// The picture's loading, its own canvas, and the key mask derived once per change.
#include "Bitmap.h"

#include "BmpReader.h"
#include "Canvas.h"
#include "CanvasEngine.h"
#include "Exception.h"
#include "Keying.h"
#include "PendingOperations.h"

#include <algorithm>
#include <cassert>
#include <new>

// The picture's own canvas: whatever is drawn on it changes the picture's pixels. It keeps operations
// pending until the pixels are read, so that a frame's copy into a buffer and the sprite drawn over it pass
// over each band of rows together, while it is in cache; and where they make every pixel of the buffer, a
// draw of the buffer has them drawn where the buffer goes, as they would have drawn it.
class BitmapCanvas final : public CanvasEngine {
public:
    explicit BitmapCanvas(TBitmap& owner) : CanvasEngine(owner.MutablePixels(), pending_), owner_(owner) {}

    TCanvas& Canvas() { return canvas_; }

protected:
    void Changed(const TRect&) override { owner_.PixelsChanged(); }
    bool KeepPending(const CanvasOperation& operation, const TRect& part) override;
    void CarryOutPending() override { CarryOutRowsAbove(owner_.Height()); }
    void CarryOutRowsAbove(int bottom) override;
    bool DrawPendingInto(const PixelTarget& target, const TRect& part, int dx, int dy) const override;

private:
    // True when the operation's part draws every pixel of the picture whatever was there.
    bool MakesEveryPixel(const CanvasOperation& operation, const TRect& part) const;

    TBitmap& owner_;
    PendingOperations pending_;
    // The rows above this one have every pending operation drawn.
    int doneRows_ = 0;
    // The first pending operation draws every pixel: the pending ones make the picture without its grid.
    bool pendingMakeEveryPixel_ = false;
    TCanvas canvas_{*this};
};

bool BitmapCanvas::KeepPending(const CanvasOperation& operation, const TRect& part)
{
    // An operation that reads this picture, or one whose pixels are pending themselves, is drawn now,
    // after what is pending: so no two pictures ever wait for each other.
    const PixelBuffer* source = operation.source;
    if (source == &owner_.pixels_ || (source != nullptr && PendingOwnerOf(*source) != nullptr)) {
        CarryOutPending();
        return false;
    }
    if (MakesEveryPixel(operation, part)) {
        // What is pending is drawn over entirely; readers of it have carried it out before this operation.
        pending_.Clear();
        doneRows_ = 0;
    } else if (doneRows_ > 0) {
        // Rows already drawn would miss the new operation: the others are drawn first.
        CarryOutPending();
    }
    if (pending_.Empty())
        pendingMakeEveryPixel_ = MakesEveryPixel(operation, part);
    KeepsPending();
    if (!pending_.Add(operation, part)) {
        CarryOutPending();
        KeepsPending();
        pendingMakeEveryPixel_ = MakesEveryPixel(operation, part);
        pending_.Add(operation, part);
    }
    return true;
}

bool BitmapCanvas::MakesEveryPixel(const CanvasOperation& operation, const TRect& part) const
{
    return operation.Opaque() && part == TRect{0, 0, owner_.Width(), owner_.Height()};
}

bool BitmapCanvas::DrawPendingInto(const PixelTarget& target, const TRect& part, int dx, int dy) const
{
    if (!pendingMakeEveryPixel_)
        return false;
    // The operations stay in the picture's coordinates: the target and part move the other way instead.
    PerformInOrder(pending_.Operations(), pending_.Parts(), target.Moved(-dx, -dy), Moved(part, -dx, -dy));
    return true;
}

void BitmapCanvas::CarryOutRowsAbove(int bottom)
{
    bottom = std::min(bottom, owner_.Height());
    if (pending_.Empty() || bottom <= doneRows_)
        return;
    // Band by band, every operation in turn: the band stays in cache from the first to the last.
    for (int top = doneRows_; top < bottom; top += kRowsTogether) {
        const TRect band{0, top, owner_.Width(), std::min(top + kRowsTogether, bottom)};
        doneRows_ = band.Bottom;
        PerformInOrder(pending_.Operations(), pending_.Parts(), GridTarget(), band);
    }
    if (doneRows_ < owner_.Height())
        return;
    pending_.Clear();
    doneRows_ = 0;
    Unregister();
}

namespace {

void DeriveMask(std::vector<Pixel>& mask, const PixelBuffer& pixels, TColor key)
{
    const Pixel keyed = PixelOf(key);
    const std::size_t count = mask.size();
    for (std::size_t i = 0; i < count; ++i)
        mask[i] = MaskPixel(pixels.Data()[i], keyed);
}

// In a vector of its own, made before anything changes: a failure leaves the picture as it was, and the
// vector it replaces gives all its memory back, however much larger the last picture was.
std::vector<Pixel> MakeMask(const PixelBuffer& pixels, TColor key)
{
    const std::size_t count = std::size_t(pixels.Width()) * std::size_t(pixels.Height());
    std::vector<Pixel> mask;
    try {
        mask.resize(count);
    } catch (const std::bad_alloc&) {
        throw Exception(FailureText::OutOfMemory);
    }
    DeriveMask(mask, pixels, key);
    return mask;
}

} // namespace

TBitmap::TBitmap() : canvas_(std::make_unique<BitmapCanvas>(*this)) {}

TBitmap::~TBitmap()
{
    CanvasEngine::PixelsChanging(pixels_);
}

TCanvas* TBitmap::Canvas()
{
    return &canvas_->Canvas();
}

void TBitmap::LoadFromFile(const std::string& fileName)
{
    PixelBuffer loaded = ReadBmpFile(fileName);
    std::vector<Pixel> mask = Keyed() ? MakeMask(loaded, *transparentColor_) : std::vector<Pixel>{};
    CanvasEngine::PixelsChanging(pixels_);
    pixels_ = std::move(loaded);
    mask_ = std::move(mask);
    maskStale_ = false;
}

void TBitmap::ChangeKeying(bool transparent, std::optional<TColor> color)
{
    const bool keyed = transparent && color.has_value();
    CanvasEngine::KeyingChanging(pixels_);
    if (!keyed)
        mask_ = std::vector<Pixel>{};
    else if (!Keyed() || *color != *transparentColor_) {
        mask_ = MakeMask(pixels_, *color);
        maskStale_ = false;
    }
    transparent_ = transparent;
    transparentColor_ = color;
}

const PixelBuffer& TBitmap::Pixels() const
{
    return canvas_->Pixels();
}

const Pixel* TBitmap::Mask() const
{
    assert(Keyed());
    if (maskStale_) {
        Pixels();
        DeriveMask(mask_, pixels_, *transparentColor_);
        maskStale_ = false;
    }
    return mask_.data();
}

std::size_t TBitmap::HeldBytes() const
{
    return pixels_.CapacityInBytes() + mask_.capacity() * sizeof(Pixel);
}
