// The platform preference: the toolkit's QT_QPA_PLATFORM, set for it where the user left it unset.
#include "PlatformPreference.h"

#include <cstdlib>

namespace {

bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

void PreferX11OverWayland()
{
    // The toolkit's own order puts Wayland first wherever WAYLAND_DISPLAY is set.
    if (Set("DISPLAY") && Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb;wayland", 1);
}
