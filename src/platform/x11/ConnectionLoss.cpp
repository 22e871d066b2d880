// The one line and the exit code of a lost connection to the window system.
#include "ConnectionLoss.h"

#include <QString>
#include <QtGlobal>

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler toolkitHandler = nullptr;

// The toolkit reports a broken connection with this warning and then calls exit(1) itself. Its event
// reader thread only wakes the GUI thread, whose event dispatch finds the error and warns: this runs on
// the GUI thread, as the ring's waits and Xlib's handler (called from the toolkit's Xlib calls) do.
void EndOnToolkitsLossWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke")))
        EndForLostConnection();
    if (toolkitHandler != nullptr)
        toolkitHandler(type, context, message);
}

int EndOnXlibIoError(Display*)
{
    EndForLostConnection();
}

} // namespace

void EndForLostConnection() noexcept
{
    // One thread: a second call comes from inside exit(), from a handler that met the dead connection
    // again, and a second exit() would be undefined.
    static bool ending = false;
    if (ending)
        std::_Exit(1);
    ending = true;
    std::fputs(program_invocation_short_name, stderr);
    std::fputs(": the connection to the X server was lost\n", stderr);
    std::fflush(stderr);
    std::exit(1);
}

void EndLostConnectionsAlike()
{
    // A second application in the same process finds its own handler in place: chaining to it would
    // recurse.
    const QtMessageHandler previous = qInstallMessageHandler(EndOnToolkitsLossWarning);
    if (previous != EndOnToolkitsLossWarning)
        toolkitHandler = previous;
    XSetIOErrorHandler(EndOnXlibIoError);
}
