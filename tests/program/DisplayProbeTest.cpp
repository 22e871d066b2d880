// The display probe before the toolkit starts: Wayland's socket tried as the toolkit's Wayland client
// would try it, the platform plugins looked for as the toolkit looks for them, and a reason for every
// platform the toolkit would try in vain.
#include "DisplayProbe.h"
#include "PlatformPlugins.h"
#include "ScratchFolder.h"

#include <QLibraryInfo>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What a row may set; every other of these is unset while the row is probed.
const std::vector<std::string> kProbedVariables = {"DISPLAY",         "WAYLAND_DISPLAY",
                                                   "WAYLAND_SOCKET",  "XDG_RUNTIME_DIR",
                                                   "XDG_SESSION_TYPE", "QT_QPA_PLATFORM",
                                                   "QT_QPA_PLATFORM_PLUGIN_PATH"};

// Sets the row's environment and puts the test's own back on leaving.
class ProbedEnvironment {
public:
    // Every probed variable is cleared first, so a row sees only what it lists. Names in values
    // have to come from kProbedVariables: the destructor walks that list alone, and another name
    // would stay set after the row.
    explicit ProbedEnvironment(const std::map<std::string, std::string>& values)
    {
        for (const std::string& name : kProbedVariables) {
            // The value is copied into saved_ before unsetenv, since the pointer from getenv need
            // not stay valid once the environment changes.
            if (const char* value = std::getenv(name.c_str()))
                saved_[name] = value;
            unsetenv(name.c_str());
        }
        for (const auto& [name, value] : values)
            setenv(name.c_str(), value.c_str(), 1);
    }
    ~ProbedEnvironment()
    {
        // Clearing comes before restoring so that a variable the row set, but the test's own
        // environment lacked, does not survive.
        for (const std::string& name : kProbedVariables)
            unsetenv(name.c_str());
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
    }
    ProbedEnvironment(const ProbedEnvironment&) = delete;
    ProbedEnvironment& operator=(const ProbedEnvironment&) = delete;

private:
    std::map<std::string, std::string> saved_;
};

// A Unix socket bound at path; listening while the object lives, or, made stale, a file that no one
// listens behind any more (a compositor that has gone).
class SocketFile {
public:
    SocketFile(const std::filesystem::path& path, bool listening) : socket_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        // The zeroed address supplies the terminator: string::copy writes none, and it is held to
        // one byte less than sun_path, so a longer path would be cut short.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        // True only if both bind and listen succeeded; the test asserts it before probing, so that
        // a failed setup is not taken for a probe result.
        bound_ = bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 listen(socket_, 4) == 0;
        if (!listening) {
            // Closing a Unix socket does not remove its file, so the path still exists but a
            // connection to it is refused. Setting socket_ to -1 keeps the destructor from closing
            // the descriptor a second time.
            close(socket_);
            socket_ = -1;
        }
    }
    ~SocketFile()
    {
        if (socket_ >= 0)
            close(socket_);
    }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;

    bool Bound() const { return bound_; }

private:
    int socket_;
    bool bound_ = false;
};

struct ProbeCase {
    const char* name;
    // "{runtime}" stands for the runtime folder, which holds a compositor's socket "wayland-0" and a
    // stale one "wayland-stale".
    std::map<std::string, std::string> environment;
    // What follows the program's name on the command line.
    std::vector<std::string> arguments;
    // Empty when the row expects the probe to find nothing wrong.
    std::optional<std::string> reason;
};

void PrintTo(const ProbeCase& row, std::ostream* out)
{
    *out << row.name;
}

// Replaces every marker, 9 being the length of "{runtime}". Each search starts again at the
// beginning of the text, so the runtime path must not contain the marker itself, or the loop would
// not end.
std::string WithRuntime(std::string text, const std::string& runtime)
{
    for (std::size_t at; (at = text.find("{runtime}")) != std::string::npos;)
        text.replace(at, 9, runtime);
    return text;
}

class DisplayProbeTest : public testing::TestWithParam<ProbeCase> {};

TEST_P(DisplayProbeTest, ReasonForEachPlatformTheToolkitWouldTry)
{
    // Locals are destroyed in reverse order: the environment is put back first, then the sockets
    // are closed, and the folder goes last, so both sockets exist for as long as the row's
    // variables point at them.
    const ScratchFolder runtime("probe");
    const SocketFile compositor(runtime.Path() / "wayland-0", true);
    const SocketFile stale(runtime.Path() / "wayland-stale", false);
    ASSERT_TRUE(compositor.Bound() && stale.Bound());
    const ProbeCase& row = GetParam();
    std::map<std::string, std::string> environment;
    for (const auto& [name, value] : row.environment)
        environment[name] = WithRuntime(value, runtime.Path().string());
    // The first element takes the place of argv[0]; the row's own arguments follow it.
    std::vector<std::string> arguments{"framolux"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());

    const ProbedEnvironment set(environment);
    const std::optional<std::string> reason = DisplayUnavailable(arguments);
    // With value_or, a missing reason shows up as "(none)" in a readable mismatch instead of
    // throwing from an empty optional.
    if (row.reason)
        EXPECT_EQ(reason.value_or("(none)"), WithRuntime(*row.reason, runtime.Path().string()));
    else
        EXPECT_EQ(reason, std::nullopt);
}

// On Linux sun_path holds 108 bytes, so a name of 120 characters is too long by itself, however
// short the runtime folder's path is.
const std::string kLongName(120, 'w');

// Rows without a reason expect a usable platform; the others expect the exact text. Where two
// platforms would be tried, both reasons appear, Wayland's first, joined by "; ": a stale
// wayland-stale with DISPLAY unset gives one for each. In WaylandSocketHandedOver the descriptor
// in WAYLAND_SOCKET has to win over a name that no one answers at.
INSTANTIATE_TEST_SUITE_P(
    Table, DisplayProbeTest,
    testing::Values(
        ProbeCase{"WaylandCompositorNamed", {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "{runtime}"}}, {}, {}},
        ProbeCase{"WaylandCompositorByAbsolutePath", {{"WAYLAND_DISPLAY", "{runtime}/wayland-0"}}, {}, {}},
        ProbeCase{"WaylandChosenWithNoNameFindsWayland0",
                  {{"QT_QPA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", "{runtime}"}}, {}, {}},
        ProbeCase{"WaylandSocketHandedOver",
                  {{"WAYLAND_SOCKET", "7"}, {"WAYLAND_DISPLAY", "wayland-stale"}, {"XDG_RUNTIME_DIR", "{runtime}"}},
                  {"-platform", "wayland"}, {}},
        ProbeCase{"StaleWaylandNoDisplay",
                  {{"WAYLAND_DISPLAY", "wayland-stale"}, {"XDG_RUNTIME_DIR", "{runtime}"}}, {},
                  "no Wayland compositor answers at {runtime}/wayland-stale; DISPLAY is not set"},
        ProbeCase{"MissingWaylandSocketNoXServer",
                  {{"WAYLAND_DISPLAY", "wayland-9"}, {"XDG_RUNTIME_DIR", "{runtime}"}, {"DISPLAY", ":4093"}}, {},
                  "no Wayland compositor answers at {runtime}/wayland-9; no X server answers at :4093"},
        ProbeCase{"WaylandWithoutRuntimeFolder", {{"QT_QPA_PLATFORM", "wayland"}}, {},
                  "XDG_RUNTIME_DIR is not set, where the Wayland socket wayland-0 would be"},
        ProbeCase{"WaylandSocketPathTooLong", {{"WAYLAND_DISPLAY", "{runtime}/" + kLongName}}, {"-platform", "wayland"},
                  "the Wayland socket's path is too long: {runtime}/" + kLongName},
        ProbeCase{"WaylandPlatformWithoutPlugin", {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "{runtime}"}},
                  {"-platform", "wayland-nosuch"}, "the Qt platform plugin \"wayland-nosuch\" is not installed"},
        ProbeCase{"NoDisplayAtAll", {}, {}, "DISPLAY is not set"},
        ProbeCase{"OffscreenNeedsNone", {}, {"-platform", "offscreen"}, {}}),
    [](const testing::TestParamInfo<ProbeCase>& row) { return std::string(row.param.name); });

struct PluginCase {
    const char* name;
    // "installed" for the toolkit's own platform plugins, "renamed" for a folder that holds its X11
    // plugin under another file name, "junk" for one that holds a file named like a plugin.
    const char* folder;
    const char* platform;
    // Whether a plugin for platform should be found in that folder alone.
    bool found;
};

void PrintTo(const PluginCase& row, std::ostream* out)
{
    *out << row.name;
}

class PlatformPluginTest : public testing::TestWithParam<PluginCase> {};

TEST_P(PlatformPluginTest, FoundByTheKeysInItsMetadata)
{
    const std::filesystem::path installed = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms";
    // The renamed case needs a real plugin to copy, so without this file the whole table is
    // skipped, not failed.
    if (!std::filesystem::exists(installed / "libqxcb.so"))
        GTEST_SKIP() << "the toolkit's X11 plugin is not installed in " << installed;
    const ScratchFolder scratch("plugins");
    // These relative paths have to name the same folders as scratch.Path() / row.folder below, so
    // the working directory must be the scratch folder at this point.
    std::filesystem::create_directory("renamed");
    std::filesystem::create_directory("junk");
    // The copy keeps the plugin's embedded metadata while its file name no longer hints at xcb, so
    // only a search that reads the metadata finds it.
    std::filesystem::copy_file(installed / "libqxcb.so", "renamed/libsomething.so");
    const std::string junk = "not a plugin";
    // The opposite case: a name that looks right on a file holding twelve bytes of text, which has
    // no metadata to read.
    WriteFile("junk/libqwayland-generic.so", std::vector<std::uint8_t>(junk.begin(), junk.end()));

    const PluginCase& row = GetParam();
    const std::string folder =
        std::string(row.folder) == "installed" ? installed.string() : (scratch.Path() / row.folder).string();
    EXPECT_EQ(HasPlatformPlugin({folder}, row.platform), row.found);
}

// XCB in capitals has to match the same plugin as xcb. The renamed folder holds just the X11
// plugin, so asking it for offscreen must fail even if the toolkit's own folder has that plugin:
// the search may not go beyond the folders it is given.
INSTANTIATE_TEST_SUITE_P(Table, PlatformPluginTest,
                         testing::Values(PluginCase{"InstalledX11", "installed", "xcb", true},
                                         PluginCase{"KeyWithoutCase", "installed", "XCB", true},
                                         PluginCase{"NoSuchPlatform", "installed", "wayland-nosuch", false},
                                         PluginCase{"ByMetadataNotFileName", "renamed", "xcb", true},
                                         PluginCase{"OnlyWhatTheFolderHolds", "renamed", "offscreen", false},
                                         PluginCase{"FileNamedLikeAPluginIsNone", "junk", "wayland", false}),
                         [](const testing::TestParamInfo<PluginCase>& row) { return std::string(row.param.name); });

} // namespace
