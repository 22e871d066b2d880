// The frame's operations kept until its end, then composed into the output's rows.
#include "FrameCanvas.h"

bool FrameCanvas::KeepPending(const CanvasOperation& operation, const TRect& part)
{
    // One that reads the canvas's own pixels reads them as the operations before it left them.
    if (operation.source == &Grid())
        CarryOutPending();
    KeepsPending();
    if (!pending_.Add(operation, part)) {
        CarryOutPending();
        KeepsPending();
        pending_.Add(operation, part);
    }
    shown_.Note(operation, part, Bounds(), Grid());
    return true;
}

void FrameCanvas::CarryOutPending()
{
    if (pending_.Empty())
        return;
    // Taken off first, their storage left as it is: while they are composed, what reads the canvas's
    // pixels finds nothing pending there, and a failure of the output drops the frame instead of having
    // it shown again at every try.
    const std::span<const CanvasOperation> operations = pending_.Operations();
    const std::span<const TRect> parts = pending_.Parts();
    pending_.Clear();
    Unregister();
    // What the window shows is known only from frames it was shown.
    try {
        if (!composer_.Compose(operations, parts, output_, shown_))
            shown_.Forget();
    } catch (...) {
        shown_.Forget();
        throw;
    }
}
