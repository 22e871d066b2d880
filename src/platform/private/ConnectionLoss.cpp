// The one line and the exit code of a lost connection to the window system.
#include "ConnectionLoss.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

void EndForLostConnection() noexcept
{
    std::fputs(program_invocation_short_name, stderr);
    std::fputs(": the connection to the X server was lost\n", stderr);
    std::fflush(stderr);
    std::exit(1);
}
