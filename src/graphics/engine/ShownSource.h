// What a window shows where its frames draw nothing: a picture's own pixels at their own coordinates.
//
// A window's backdrop is drawn whole at the origin, and copies from it to the same place restore what a
// moving picture uncovers. Wherever nothing else has been drawn since, the window shows the backdrop's
// pixel, so that a frame may send those pixels too without changing what the window shows: the box around
// a sprite's old and new place goes out whole, corners included, instead of as the parts drawn.
//
// It knows only what the canvas's operations drew. What the window system loses of a window it has the
// window repaint, through the same canvas; a frame that was not shown, a new size, or a change of the
// picture's pixels forgets all.
#pragma once

#include "CanvasOperation.h"
#include "FewPointers.h"

#include <array>
#include <cstddef>
#include <span>

class ShownSource {
public:
    ShownSource() = default;
    ~ShownSource() { Forget(); }
    ShownSource(const ShownSource&) = delete;
    ShownSource& operator=(const ShownSource&) = delete;

    // The operation drew part (clipped to the canvas's bounds) on a canvas whose own pixels are own.
    void Note(const CanvasOperation& operation, const TRect& part, const TRect& bounds, const PixelBuffer& own);
    // The picture the window shows, or nullptr.
    const PixelBuffer* Source() const { return source_; }
    // True when every pixel of the rectangles shows the source's pixel at the same place.
    bool Shows(std::span<const TRect> rects, const TRect& bounds) const;
    void Forget();

    // The pixels are about to change: wherever they are the source, it is forgotten. Asked before every
    // operation on every canvas, so in line.
    static void Changing(const PixelBuffer& pixels)
    {
        // From the newest: a forgotten one's removal moves only those after it.
        const auto holding = holding_.Items();
        for (std::size_t i = holding.size(); i > 0; --i)
            if (ShownSource* shown = holding[i - 1]; shown->source_ == &pixels)
                shown->Forget();
    }

private:
    // Rectangles that may show something else: a handful between two frames (the sprite's place, what a
    // repaint filled), so a few at most; one more widens the last.
    static constexpr std::size_t kMostUnsettled = 4;

    void ShowWhole(const PixelBuffer& source, const TRect& bounds);
    void Settle(const TRect& part);
    void Unsettle(const TRect& drawn);

    const PixelBuffer* source_ = nullptr;
    TRect bounds_;
    // The part of the bounds that the source covers.
    TRect area_;
    std::array<TRect, kMostUnsettled> unsettled_{};
    std::size_t unsettledCount_ = 0;

    // The ones that have a source, so that a change of its pixels reaches them: a window or two.
    static inline FewPointers<ShownSource, 4> holding_;
};
