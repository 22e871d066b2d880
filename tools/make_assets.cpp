// Writes the program's four shipped pictures into the folder named on the command line.
#include "BmpWriter.h"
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
    try {
        for (const ShippedPicture& picture : kShippedPictures)
            WriteBmp24(std::string(argv[1]) + "/" + picture.fileName, MakePicture(picture));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "make_assets: %s\n", failure.what());
        return 1;
    }
    return 0;
}
