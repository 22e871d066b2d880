// A picture in memory with its own drawing surface, loaded from Windows BMP files.
#pragma once

#include "Color.h"
#include "PixelBuffer.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BitmapCanvas;
class TCanvas;

class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // Takes the file's size and pixels; on failure throws and keeps the previous ones. A load that
    // cannot finish, for want of memory for the key mask too, changes nothing.
    // A zero-length file gives an empty picture.
    void LoadFromFile(const std::string& fileName);

    int Width() const { return pixels_.Width(); }
    int Height() const { return pixels_.Height(); }
    bool Empty() const { return pixels_.IsEmpty(); }

    TCanvas* Canvas();

    // A picture that becomes keyed gets its mask here, so that no draw has to allocate; the change
    // fails with "Out of memory", changing nothing, where the mask does not fit. One that stops being
    // keyed gives the mask's memory back.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { ChangeKeying(transparent, transparentColor_); }
    // No key colour until one is set.
    std::optional<TColor> TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(TColor color) { ChangeKeying(transparent_, color); }

    // The pixels with every drawing on the picture's canvas carried out.
    const PixelBuffer& Pixels() const;
    // True when a draw keys out pixels: transparent with a key colour chosen.
    bool Keyed() const { return transparent_ && transparentColor_.has_value(); }
    // Memory held for the pixels and the mask, which follows the picture's size down as well as up.
    std::size_t HeldBytes() const;

private:
    friend class BitmapCanvas;
    // Draws of the picture read pixels_ as they are: only the rows they need are brought up to date.
    friend class TCanvas;
    PixelBuffer& MutablePixels() { return pixels_; }
    void PixelsChanged() { maskStale_ = true; }
    void ChangeKeying(bool transparent, std::optional<TColor> color);
    // The key mask (engine/Keying.h) of a keyed picture for its current pixels. Never allocates: after a
    // draw on the picture it is derived again in the memory it has.
    const Pixel* Mask() const;

    PixelBuffer pixels_;
    std::unique_ptr<BitmapCanvas> canvas_;
    bool transparent_ = false;
    std::optional<TColor> transparentColor_;

    // Sized for the pixels while the picture is keyed, empty otherwise.
    mutable std::vector<Pixel> mask_;
    mutable bool maskStale_ = false;
};
