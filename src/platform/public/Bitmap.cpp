// The picture's loading, its own canvas, and the key mask derived once per change.
#include "Bitmap.h"

#include "BmpReader.h"
#include "Canvas.h"
#include "Exception.h"

#include <cassert>
#include <new>

// The picture's own surface: whatever is drawn on it changes the picture's pixels.
class BitmapCanvas final : public TCanvas {
public:
    explicit BitmapCanvas(TBitmap& owner) : TCanvas(owner.MutablePixels()), owner_(owner) {}

protected:
    void Changed(const TRect&) override { owner_.PixelsChanged(); }

private:
    TBitmap& owner_;
};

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

const KeyMask& TBitmap::Mask() const
{
    assert(Keyed());
    if (maskStale_) {
        DeriveMask(mask_, pixels_, *transparentColor_);
        maskStale_ = false;
    }
    return mask_;
}

std::size_t TBitmap::HeldBytes() const
{
    return pixels_.CapacityInBytes() + mask_.Add.capacity() * sizeof(Pixel);
}
