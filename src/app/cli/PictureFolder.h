// Where the pictures are read from: --pictures, else the current folder, else the installed pictures.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The folder to change into before the window is made, or nothing to stay in the current one. The
// option always wins; a current folder that holds any of the four pictures keeps today's behaviour;
// one that holds none gives way to the installed pictures where the program has them beside it.
std::optional<std::filesystem::path> PictureFolder(const std::optional<std::string>& option,
                                                   const std::filesystem::path& current,
                                                   const std::filesystem::path& installed);

// The installed pictures' folder as seen from the running program: beside its bin folder as the
// install rules lay them out, so the answer holds for any prefix and for a staged install.
std::filesystem::path InstalledPictures(const std::filesystem::path& program);

// The running program's own file.
std::filesystem::path RunningProgram(const char* argv0);
