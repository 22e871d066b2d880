// The choice of the pictures' folder.
#include "PictureFolder.h"

#include <array>
#include <system_error>

namespace {

constexpr std::array<const char*, 4> kPictures{"blu.bmp", "figlo.bmp", "figlo2.bmp", "figlo3.bmp"};

bool HoldsAnyPicture(const std::filesystem::path& folder)
{
    // With an error code passed, a name that can't be looked up counts as absent instead of
    // throwing.
    std::error_code error;
    for (const char* name : kPictures)
        if (std::filesystem::exists(folder / name, error))
            return true;
    return false;
}

} // namespace

std::optional<std::filesystem::path> PictureFolder(const std::optional<std::string>& option,
                                                   const std::filesystem::path& current,
                                                   const std::filesystem::path& installed)
{
    // The option is returned as given, even if no such folder exists.
    if (option)
        return std::filesystem::path(*option);
    std::error_code error;
    // With no pictures here and no installed folder either, the answer is still to stay.
    if (HoldsAnyPicture(current) || !std::filesystem::is_directory(installed, error))
        return std::nullopt;
    return installed;
}

std::filesystem::path InstalledPictures(const std::filesystem::path& program)
{
    // Folds any ".." in the text alone, without looking at the disk.
    return (program.parent_path() / FRAMOLUX_PICTURES_FROM_BINDIR).lexically_normal();
}

std::filesystem::path RunningProgram(const char* argv0)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return self;
    // Where the link can't be read, argv0 is resolved against the current folder, so this must run
    // before any change of folder.
    return std::filesystem::absolute(argv0 != nullptr ? argv0 : "framolux", error);
}
