// Xlib's handler of a broken connection, on the layer's end for it.
#include "ConnectionLoss.h"

#include "ToolkitEnd.h"

#include <X11/Xlib.h>

namespace {

// Called from the toolkit's Xlib calls, on the GUI thread, as the ring's waits and the toolkit's own
// warning are.
int EndOnXlibIoError(Display*)
{
    EndForLostConnection();
}

} // namespace

void EndLostConnectionsAlike()
{
    XSetIOErrorHandler(EndOnXlibIoError);
}
