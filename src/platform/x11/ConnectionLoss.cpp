// The one line and the exit code of a lost connection to the window system.
#include "ConnectionLoss.h"

#include <QString>
#include <QtGlobal>

#include <X11/Xlib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

QtMessageHandler toolkitHandler = nullptr;

// The toolkit's event reader reports a broken connection with this warning and then calls exit(1)
// itself, on its own thread, before the layer's next request can notice.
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
    static std::atomic_flag ending;
    if (ending.test_and_set()) {
        // Another thread is writing the line and ending the program.
        for (;;)
            pause();
    }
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
