// The three standard descriptors put in place on /dev/null where they were closed.
#include "StandardDescriptors.h"

#include <cerrno>
#include <initializer_list>

#include <fcntl.h>

namespace {

bool Closed(int descriptor)
{
    return fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

} // namespace

ClosedStandardDescriptors OpenClosedStandardDescriptors()
{
    ClosedStandardDescriptors closed{Closed(0), Closed(1), Closed(2)};
    // open() takes the lowest free number, so one open per closed descriptor fills exactly those.
    for (const bool wasClosed : {closed.input, closed.output, closed.error})
        if (wasClosed)
            open("/dev/null", O_RDWR | O_NOCTTY);
    return closed;
}
