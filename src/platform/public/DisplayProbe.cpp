// Tries the connection the toolkit's X11 platform would make, with the same choice of platform and display.
#include "DisplayProbe.h"

#ifdef FRAMOLUX_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

// The value of a toolkit option given as "-name value", "-name=value" or with two dashes.
std::optional<std::string> ToolkitValue(const std::vector<std::string>& arguments, std::string_view name)
{
    std::optional<std::string> value;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
        if (argument == name && i + 1 < arguments.size())
            value = arguments[++i];
        else if (argument.starts_with(name) && argument.substr(name.size()).starts_with('='))
            value = std::string(argument.substr(name.size() + 1));
    }
    return value;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The platforms the toolkit tries, in order: -platform, else QT_QPA_PLATFORM, else its default, which
// puts X11 behind Wayland where a compositor is named or the session is Wayland's. "xcb;wayland" lists
// two; ":options" follow a name.
std::vector<std::string> PlatformCandidates(const std::vector<std::string>& arguments)
{
    std::string chosen = ToolkitValue(arguments, "platform").value_or(Environment("QT_QPA_PLATFORM"));
    if (chosen.empty())
        return Environment("XDG_SESSION_TYPE") == "wayland" || !Environment("WAYLAND_DISPLAY").empty()
                   ? std::vector<std::string>{"wayland", "xcb"}
                   : std::vector<std::string>{"xcb"};
    std::vector<std::string> candidates;
    std::string_view rest = chosen;
    while (!rest.empty()) {
        const std::string_view entry = rest.substr(0, rest.find(';'));
        candidates.emplace_back(entry.substr(0, entry.find(':')));
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
    }
    return candidates;
}

// Why the X server cannot be reached, or nothing when it can.
std::optional<std::string> XServerUnavailable(const std::vector<std::string>& arguments)
{
    const std::string display = ToolkitValue(arguments, "display").value_or(Environment("DISPLAY"));
    if (display.empty())
        return "DISPLAY is not set";
#ifdef FRAMOLUX_HAVE_XCB
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (error != 0)
        return "no X server answers at " + display;
#endif
    return std::nullopt;
}

} // namespace

std::optional<std::string> DisplayUnavailable(const std::vector<std::string>& toolkitArguments)
{
    std::optional<std::string> reason;
    for (const std::string& platform : PlatformCandidates(toolkitArguments)) {
        if (platform == "wayland") {
            // The toolkit's Wayland platform reaches the compositor named here; it is not tried here.
            if (!Environment("WAYLAND_DISPLAY").empty())
                return std::nullopt;
            reason = "WAYLAND_DISPLAY is not set";
        } else if (platform == "xcb") {
            reason = XServerUnavailable(toolkitArguments);
            if (!reason)
                return std::nullopt;
        } else {
            // offscreen, vnc and the like need no display; others are the toolkit's to judge.
            return std::nullopt;
        }
    }
    return reason;
}
