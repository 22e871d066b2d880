// Counting a stretch's presented frames, and which frames no window system can show.
#include "PresentedTally.h"

#include "Unit1.h"

namespace {

// Whether the frame just drawn drew outside the client area alone, where no window system shows it.
bool FrameOutOfView()
{
    if (Sprite == nullptr)
        return true;
    const std::int32_t w = Sprite->Width(), h = Sprite->Height();
    const TRect client = Rect(0, 0, Form1->ClientWidth(), Form1->ClientHeight());
    // The strips lie inside the sprite's old rectangle, so the two rectangles hold all the frame drew.
    for (const TRect& drawn : {Rect(PrevX, PrevY, PrevX + w, PrevY + h), Rect(SpriteX, SpriteY, SpriteX + w, SpriteY + h)})
        if (drawn.Left < client.Right && client.Left < drawn.Right && drawn.Top < client.Bottom &&
            client.Top < drawn.Bottom)
            return false;
    return true;
}

} // namespace

void PresentedTally::Begin()
{
    frames_.Begin();
    counting_ = true;
}

void PresentedTally::FrameDrawn()
{
    if (counting_)
        frameOutOfView_ = FrameOutOfView();
}

void PresentedTally::FrameEnded(PresentedCount& count)
{
    if (!counting_)
        return;
    frames_.FrameEnded();
    count.outOfView += frameOutOfView_ ? 1 : 0;
}

void PresentedTally::End(PresentedCount& count)
{
    if (!counting_)
        return;
    counting_ = false;
    count.frames = frames_.End();
    count.impossible = frames_.Impossible();
}
