// The pictures' folder: the option wins, a folder with any picture stays, one without any gives way to
// the installed pictures where they exist.
#include "PictureFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class PictureFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("framolux-picture-folder-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        for (const char* folder : {"empty", "one", "installed"})
            fs::create_directories(root_ / folder);
        std::ofstream(root_ / "one" / "figlo3.bmp") << "";
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

TEST_F(PictureFolderTest, Choice)
{
    struct Case {
        const char* name;
        std::optional<std::string> option;
        const char* current;
        const char* installed;
        std::optional<fs::path> chosen;
    };
    const Case cases[] = {
        {"the option wins over the installed pictures", "/somewhere", "empty", "installed", fs::path("/somewhere")},
        {"the option wins over a folder with pictures", "/somewhere", "one", "installed", fs::path("/somewhere")},
        {"a folder with one picture keeps its boxes", std::nullopt, "one", "installed", std::nullopt},
        {"a folder with none gives way", std::nullopt, "empty", "installed", root_ / "installed"},
        {"nothing installed: the current folder", std::nullopt, "empty", "absent", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureFolder(c.option, root_ / c.current, root_ / c.installed), c.chosen) << c.name;
}

TEST(InstalledPictures, BesideTheProgramsBinFolder)
{
    // The install rules put the program in PREFIX/bin and the pictures in PREFIX/share/framolux.
    EXPECT_EQ(InstalledPictures("/usr/bin/framolux"), fs::path("/usr/share/framolux"));
    EXPECT_EQ(InstalledPictures("/stage/opt/x/bin/framolux"), fs::path("/stage/opt/x/share/framolux"));
}

} // namespace
