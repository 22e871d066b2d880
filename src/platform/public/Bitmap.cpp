// The picture's loading, its own canvas, and the key mask derived once per change.
#include "Bitmap.h"

#include "BmpReader.h"
#include "Canvas.h"

// The picture's own surface: whatever is drawn on it changes the picture's pixels.
class BitmapCanvas final : public TCanvas {
public:
    explicit BitmapCanvas(TBitmap& owner) : TCanvas(owner.MutablePixels()), owner_(owner) {}

protected:
    void Changed(const TRect&) override { owner_.PixelsChanged(); }

private:
    TBitmap& owner_;
};

TBitmap::TBitmap() : canvas_(std::make_unique<BitmapCanvas>(*this)) {}

TBitmap::~TBitmap() = default;

void TBitmap::LoadFromFile(const std::string& fileName)
{
    pixels_ = ReadBmpFile(fileName);
    PixelsChanged();
}

const KeyMask& TBitmap::Mask() const
{
    const TColor key = transparentColor_.value_or(0);
    if (maskPixelsVersion_ == pixelsVersion_ && maskColor_ == key)
        return mask_;
    const std::size_t count = std::size_t(pixels_.Width()) * std::size_t(pixels_.Height());
    mask_.Keep.resize(count);
    mask_.Add.resize(count);
    const Pixel keyed = PixelOf(key);
    for (std::size_t i = 0; i < count; ++i) {
        const bool isKey = pixels_.Data()[i] == keyed;
        mask_.Keep[i] = isKey ? ~Pixel{0} : Pixel{0};
        mask_.Add[i] = isKey ? Pixel{0} : pixels_.Data()[i];
    }
    maskPixelsVersion_ = pixelsVersion_;
    maskColor_ = key;
    return mask_;
}
