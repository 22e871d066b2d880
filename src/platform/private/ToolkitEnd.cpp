// The end for a toolkit that cannot go on, and the warnings that tell of one.
#include "ToolkitEnd.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

struct HopelessWarning {
    const char* start; // how the toolkit's warning begins
    const char* reason;
    const char* line;
};

constexpr std::array kHopelessWarnings{
    HopelessWarning{"The X11 connection broke", "the connection to the display was lost",
                    "the connection to the X server was lost"},
    HopelessWarning{"QThread::start: Thread creation error",
                    "the toolkit could not start a thread: out of system resources", "Out of system resources."},
};

const char* endReason = nullptr;
QtMessageHandler toolkitHandler = nullptr;

void EndOnHopelessWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The thread's is an error number's text, which the toolkit says as a critical message.
    if (type == QtWarningMsg || type == QtCriticalMsg)
        for (const HopelessWarning& warning : kHopelessWarnings)
            if (message.startsWith(QLatin1String(warning.start)))
                EndUnderTheToolkit(warning.reason, warning.line);
    if (toolkitHandler != nullptr)
        toolkitHandler(type, context, message);
}

} // namespace

void EndUnderTheToolkit(const char* reason, const char* line) noexcept
{
    // A second call comes from inside exit(), from a handler that met the same trouble again, and a
    // second exit() would be undefined.
    if (endReason != nullptr)
        std::_Exit(1);
    endReason = reason;
    std::fputs(program_invocation_short_name, stderr);
    std::fputs(": ", stderr);
    std::fputs(line, stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);
    std::exit(1);
}

void EndForLostConnection() noexcept
{
    const HopelessWarning& lost = kHopelessWarnings[0];
    EndUnderTheToolkit(lost.reason, lost.line);
}

const char* ToolkitEndReason() noexcept
{
    return endReason;
}

void EndOnHopelessToolkitWarnings()
{
    // A second application in the same process finds its own handler in place: chaining to it would
    // recurse.
    const QtMessageHandler previous = qInstallMessageHandler(EndOnHopelessWarning);
    if (previous != EndOnHopelessWarning)
        toolkitHandler = previous;
}
