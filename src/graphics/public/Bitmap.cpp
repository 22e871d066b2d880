// The picture's loading, its own canvas, and the key mask derived once per change.
#include "Bitmap.h"

#include "BmpReader.h"
#include "Canvas.h"
#include "Exception.h"
#include "HeldDrawing.h"

#include <algorithm>
#include <cassert>
#include <new>

// The picture's own surface: whatever is drawn on it changes the picture's pixels. It holds operations
// until the pixels are read, so that a frame's copy into a buffer and the sprite drawn over it pass over
// each band of rows together, while it is in cache; and where they make every pixel of the buffer, a
// draw of the buffer has them drawn straight where the buffer goes, as they would have drawn it.
class BitmapCanvas final : public TCanvas {
public:
    explicit BitmapCanvas(TBitmap& owner) : TCanvas(owner.MutablePixels()), owner_(owner) {}

protected:
    void Changed(const TRect&) override { owner_.PixelsChanged(); }
    bool Hold(const CanvasOperation& operation, const TRect& part) override;
    bool HeldReads(const PixelBuffer& pixels) const override { return held_.Reads(pixels); }
    void CarryOutHeld() override { CarryOutRowsAbove(owner_.Height()); }
    void CarryOutRowsAbove(int bottom) override;
    bool DrawHeldInto(const PixelTarget& target, const TRect& part, int dx, int dy) const override;

private:
    // True when the operation's part draws every pixel of the picture whatever was there.
    bool MakesEveryPixel(const CanvasOperation& operation, const TRect& part) const;

    TBitmap& owner_;
    HeldDrawing held_;
    // The rows above this one have every held operation drawn.
    int doneRows_ = 0;
    // The first held operation draws every pixel: the held ones make the picture without its grid.
    bool heldMakeEveryPixel_ = false;
};

bool BitmapCanvas::Hold(const CanvasOperation& operation, const TRect& part)
{
    // An operation that reads this picture, or one whose pixels are held themselves, is drawn now, after
    // what is held: so no two pictures ever wait for each other.
    const PixelBuffer* source = operation.source;
    if (source == &owner_.pixels_ || (source != nullptr && HolderOf(*source) != nullptr)) {
        CarryOutHeld();
        return false;
    }
    if (MakesEveryPixel(operation, part)) {
        // What is held is drawn over entirely; readers of it have carried it out before this operation.
        held_.Clear();
        doneRows_ = 0;
    } else if (doneRows_ > 0) {
        // Rows already drawn would miss the new operation: the others are drawn first.
        CarryOutHeld();
    }
    if (held_.Empty())
        heldMakeEveryPixel_ = MakesEveryPixel(operation, part);
    BecomeHolder();
    if (!held_.Hold(operation, part)) {
        CarryOutHeld();
        BecomeHolder();
        heldMakeEveryPixel_ = MakesEveryPixel(operation, part);
        held_.Hold(operation, part);
    }
    return true;
}

bool BitmapCanvas::MakesEveryPixel(const CanvasOperation& operation, const TRect& part) const
{
    return operation.Opaque() && part == TRect{0, 0, owner_.Width(), owner_.Height()};
}

bool BitmapCanvas::DrawHeldInto(const PixelTarget& target, const TRect& part, int dx, int dy) const
{
    if (!heldMakeEveryPixel_)
        return false;
    PerformInOrder(held_.Operations(), held_.Parts(), target, part, dx, dy);
    return true;
}

void BitmapCanvas::CarryOutRowsAbove(int bottom)
{
    bottom = std::min(bottom, owner_.Height());
    if (held_.Empty() || bottom <= doneRows_)
        return;
    // Band by band, every operation in turn: the band stays in cache from the first to the last.
    for (int top = doneRows_; top < bottom; top += kRowsTogether) {
        const TRect band{0, top, owner_.Width(), std::min(top + kRowsTogether, bottom)};
        doneRows_ = band.Bottom;
        PerformInOrder(held_.Operations(), held_.Parts(), GridTarget(), band, 0, 0);
    }
    if (doneRows_ < owner_.Height())
        return;
    held_.Clear();
    doneRows_ = 0;
    StopHolding();
}

namespace {

void DeriveMask(KeyMask& mask, const PixelBuffer& pixels, TColor key)
{
    const Pixel keyed = PixelOf(key);
    const std::size_t count = mask.Add.size();
    for (std::size_t i = 0; i < count; ++i)
        mask.Add[i] = pixels.Data()[i] == keyed ? Pixel{0} : pixels.Data()[i] | PixelOf(clBlack);
}

// In vectors of their own, made before anything changes: a failure leaves the picture as it was, and
// the vectors they replace give all their memory back, however much larger the last picture was.
KeyMask MakeMask(const PixelBuffer& pixels, TColor key)
{
    const std::size_t count = std::size_t(pixels.Width()) * std::size_t(pixels.Height());
    KeyMask mask;
    try {
        mask.Add.resize(count);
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
    TCanvas::PixelsChanging(pixels_);
}

void TBitmap::LoadFromFile(const std::string& fileName)
{
    PixelBuffer loaded = ReadBmpFile(fileName);
    KeyMask mask = Keyed() ? MakeMask(loaded, *transparentColor_) : KeyMask{};
    TCanvas::PixelsChanging(pixels_);
    pixels_ = std::move(loaded);
    mask_ = std::move(mask);
    maskStale_ = false;
}

void TBitmap::ChangeKeying(bool transparent, std::optional<TColor> color)
{
    const bool keyed = transparent && color.has_value();
    TCanvas::PixelsChanging(pixels_);
    if (!keyed)
        mask_ = KeyMask{};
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

const KeyMask& TBitmap::Mask() const
{
    assert(Keyed());
    if (maskStale_) {
        Pixels();
        DeriveMask(mask_, pixels_, *transparentColor_);
        maskStale_ = false;
    }
    return mask_;
}

std::size_t TBitmap::HeldBytes() const
{
    return pixels_.CapacityInBytes() + mask_.Add.capacity() * sizeof(Pixel);
}
