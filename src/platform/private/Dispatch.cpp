// The last resort of the dispatch: the report that needs no toolkit.
#include "Dispatch.h"

#include <cstdio>
#include <cstdlib>

void ReportLastResort(const std::exception& failure) noexcept
{
    std::fprintf(stderr, "Application Error: %s\n", failure.what());
    std::fflush(stderr);
    std::_Exit(1);
}
