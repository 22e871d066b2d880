// The last resort of the dispatch: the report that needs no toolkit.
#include "Dispatch.h"

#include <cstdio>
#include <cstdlib>

void ReportLastResort(const std::exception& failure) noexcept
{
    std::fputs("Application Error: ", stderr);
    std::fputs(failure.what(), stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
}
