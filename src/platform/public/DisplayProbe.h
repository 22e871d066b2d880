// Whether the toolkit will find a display, asked before it starts: a missing display is then a message
// and an exit code instead of the toolkit's abort.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The reason no display can be had (such as "DISPLAY is not set"; one for each platform the toolkit
// would try, joined by "; "), or nothing where one can, or where the platform the toolkit will choose is
// not one this can judge. The arguments are the toolkit's (-platform, -display, -platformpluginpath),
// the program's name first.
std::optional<std::string> DisplayUnavailable(const std::vector<std::string>& toolkitArguments);
