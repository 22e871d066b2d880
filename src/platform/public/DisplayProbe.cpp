// Tries the connections the toolkit's X11 and Wayland platforms would make, with the same choice of
// platform and display, and looks for their plugins as the toolkit would.
#include "DisplayProbe.h"

#include "PlatformPlugins.h"

#ifdef FRAMOLUX_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// Why no Wayland compositor can be reached where the toolkit's Wayland client library would reach one:
// the socket that WAYLAND_DISPLAY names, wayland-0 where it names none, as an absolute path or inside
// XDG_RUNTIME_DIR.
std::optional<std::string> CompositorUnavailable()
{
    // A connection handed over by its descriptor is the toolkit's to use: trying it would use it up.
    if (!Environment("WAYLAND_SOCKET").empty())
        return std::nullopt;
    std::string path = Environment("WAYLAND_DISPLAY");
    if (path.empty())
        path = "wayland-0";
    if (!path.starts_with('/')) {
        const std::string runtime = Environment("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return "XDG_RUNTIME_DIR is not set, where the Wayland socket " + path + " would be";
        path = runtime + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return "the Wayland socket's path is too long: " + path;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answers = socket >= 0 && connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (socket >= 0)
        close(socket);
    if (!answers)
        return "no Wayland compositor answers at " + path;
    return std::nullopt;
}

// Why the toolkit cannot start on the platform, or nothing where it can, or where the platform is not one
// this can judge.
std::optional<std::string> PlatformUnavailable(const std::string& platform, const std::vector<std::string>& arguments)
{
    // wayland-egl and the like are the Wayland platform too.
    const bool wayland = platform.starts_with("wayland");
    // offscreen, vnc and the like need no display; others are the toolkit's to judge.
    if (!wayland && platform != "xcb")
        return std::nullopt;
    const std::string pluginPath =
        ToolkitValue(arguments, "platformpluginpath").value_or(Environment("QT_QPA_PLATFORM_PLUGIN_PATH"));
    if (!HasPlatformPlugin(PlatformPluginFolders(pluginPath), platform))
        return "the Qt platform plugin \"" + platform + "\" is not installed";
    return wayland ? CompositorUnavailable() : XServerUnavailable(arguments);
}

} // namespace

std::optional<std::string> DisplayUnavailable(const std::vector<std::string>& toolkitArguments)
{
    // The toolkit goes on to the next platform where one fails: each failure is part of the reason.
    std::optional<std::string> reasons;
    for (const std::string& platform : PlatformCandidates(toolkitArguments)) {
        const std::optional<std::string> reason = PlatformUnavailable(platform, toolkitArguments);
        if (!reason)
            return std::nullopt;
        reasons = reasons ? *reasons + "; " + *reason : *reason;
    }
    return reasons;
}
