// The last resort of the dispatch: the report that needs no toolkit.
#include "Dispatch.h"

#include <cstdio>
#include <cstdlib>

void ReportLastResort(const std::exception& failure) noexcept
{
    // Nothing here allocates: the report most likely failed for want of memory. A bad_alloc speaks in
    // the failure report's words, not the library's ("std::bad_alloc").
    const char* message =
        dynamic_cast<const std::bad_alloc*>(&failure) != nullptr ? FailureText::OutOfMemory : failure.what();
    std::fputs("Application Error: ", stderr);
    std::fputs(message, stderr);
    std::fputs(TakesReportPeriod(message) ? ".\n" : "\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
}
