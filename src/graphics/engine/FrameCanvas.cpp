// The frame's operations kept until its end, then composed into the output's rows.
#include "FrameCanvas.h"

bool FrameCanvas::KeepPending(const CanvasOperation& operation, const TRect& part)
{
    KeepsPending();
    if (!pending_.Add(operation, part)) {
        CarryOutPending();
        KeepsPending();
        pending_.Add(operation, part);
    }
    return true;
}

void FrameCanvas::CarryOutPending()
{
    if (pending_.Empty())
        return;
    composer_.Compose(pending_.Operations(), pending_.Parts(), output_);
    pending_.Clear();
    Unregister();
}
