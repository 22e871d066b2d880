// The program's drawing operations, handed to the canvas's engine as data.
#include "Canvas.h"

#include "Bitmap.h"
#include "CanvasEngine.h"

TCanvas::TCanvas(PixelBuffer& grid) : ownEngine_(std::make_unique<CanvasEngine>(grid)), engine_(*ownEngine_) {}

TCanvas::TCanvas(CanvasEngine& engine) : engine_(engine) {}

TCanvas::~TCanvas() = default;

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect)
{
    if (dest.Width() == 0 || dest.Height() == 0 || sourceRect.Width() == 0 || sourceRect.Height() == 0)
        return;
    CanvasOperation copy;
    copy.kind = CanvasOperation::Kind::Copy;
    copy.area = dest;
    copy.source = source != nullptr ? &source->engine_.Grid() : nullptr;
    copy.sourceRect = sourceRect;
    engine_.Run(copy);
}

void TCanvas::Draw(int x, int y, const TBitmap* picture)
{
    if (picture == nullptr || picture->Empty())
        return;
    CanvasOperation draw;
    draw.kind = CanvasOperation::Kind::Draw;
    draw.source = &picture->pixels_;
    // The mask stays as it is until the draw is carried out: the picture's pixels and keying change only
    // after the canvases that read them have carried out what they keep.
    draw.mask = picture->Keyed() ? picture->Mask() : nullptr;
    draw.x = x;
    draw.y = y;
    engine_.Run(draw);
}

void TCanvas::Fill(const TRect& rect, TColor color)
{
    CanvasOperation fill;
    fill.kind = CanvasOperation::Kind::Fill;
    fill.area = rect;
    fill.color = color;
    engine_.Run(fill);
}

const PixelBuffer& TCanvas::Pixels()
{
    return engine_.Pixels();
}
