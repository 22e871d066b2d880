// Writes the program's four shipped pictures and its icons into the folder named on the command line.
#include "AppIcons.h"
#include "BmpWriter.h"
#include "PngWriter.h"
#include "ShippedPictures.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    try {
        for (const ShippedPicture& picture : kShippedPictures)
            WriteBmp24(folder + picture.fileName, MakePicture(picture));
        for (const AppIcon& icon : kAppIcons)
            WritePng8(folder + icon.fileName, MakeAppIcon(icon), kAppIconTransparent);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "make_assets: %s\n", failure.what());
        return 1;
    }
    return 0;
}
