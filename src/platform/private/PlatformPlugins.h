// The toolkit's platform plugins, looked for where and as the toolkit looks for them, without starting it.
#pragma once

#include <string>
#include <vector>

// Where the toolkit looks for platform plugins: pluginPath itself (its -platformpluginpath or
// QT_QPA_PLATFORM_PLUGIN_PATH) where one is given, then the "platforms" folder in the program's own
// folder, in each folder that QT_PLUGIN_PATH lists and among the toolkit's installed plugins.
std::vector<std::string> PlatformPluginFolders(const std::string& pluginPath);

// Whether a plugin in one of the folders offers the platform (such as "wayland"): by the keys in its
// metadata, whatever its file is called, compared without case as the toolkit compares them. No plugin
// is loaded.
bool HasPlatformPlugin(const std::vector<std::string>& folders, const std::string& platform);
