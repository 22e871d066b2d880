// A picture in memory with its own drawing surface, loaded from Windows BMP files.
#pragma once

#include "Color.h"
#include "PixelBuffer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TCanvas;

// What a transparent draw needs: per pixel, the target bits to keep and the picture bits to add,
// so that the draw is target = (target & Keep) | Add with no test per pixel.
struct KeyMask {
    std::vector<Pixel> Keep;
    std::vector<Pixel> Add;
};

class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // Takes the file's size and pixels; on failure throws and keeps the previous ones.
    // A zero-length file gives an empty picture.
    void LoadFromFile(const std::string& fileName);

    int Width() const { return pixels_.Width(); }
    int Height() const { return pixels_.Height(); }
    bool Empty() const { return pixels_.IsEmpty(); }

    TCanvas* Canvas() { return canvas_.get(); }

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }
    // No key colour until one is set.
    std::optional<TColor> TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(TColor color) { transparentColor_ = color; }

    const PixelBuffer& Pixels() const { return pixels_; }
    // True when a draw keys out pixels: transparent with a key colour chosen.
    bool Keyed() const { return transparent_ && transparentColor_.has_value(); }
    // The mask for the current pixels and key colour; derived again only after one of them changed.
    const KeyMask& Mask() const;

private:
    friend class BitmapCanvas;
    PixelBuffer& MutablePixels() { return pixels_; }
    void PixelsChanged() { ++pixelsVersion_; }

    PixelBuffer pixels_;
    std::unique_ptr<TCanvas> canvas_;
    bool transparent_ = false;
    std::optional<TColor> transparentColor_;

    std::uint64_t pixelsVersion_ = 0;
    mutable KeyMask mask_;
    mutable std::uint64_t maskPixelsVersion_ = ~std::uint64_t{0};
    mutable TColor maskColor_ = 0;
};
