// The frame-rate ceiling: the program's frame loop with nothing between it and the X server.
#include "BmpReader.h"
#include "LimitOptions.h"
#include "LimitProgram.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// Rethrows the reader's failure as std::runtime_error with the file's name in front, so that
// main's last handler can say which picture failed.
PixelBuffer Load(const std::string& fileName)
{
    try {
        return ReadBmpFile(fileName);
    } catch (const BmpError& failure) {
        throw std::runtime_error(fileName + ": " + failure.Message() + " (" + failure.Detail() + ")");
    }
}

} // namespace

int main(int argc, char** argv)
{
    LimitOptions options;
    try {
        options = ParseLimitOptions({argv + 1, std::size_t(argc - 1)});
    } catch (const std::invalid_argument& failure) {
        std::fprintf(stderr, "limit: %s\n%s", failure.what(), kLimitUsage);
        // Wrong arguments exit with 2 and the usage; the failures caught further down exit with 1.
        return 2;
    }
    try {
        // The pictures are read before the display is opened, so a bad file is reported even
        // without an X server.
        const PixelBuffer backdrop = Load("blu.bmp");
        const PixelBuffer sprite = Load(options.sprite);
        if (sprite.IsEmpty())
            throw std::runtime_error(options.sprite + " is an empty picture");

        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            throw std::runtime_error("cannot open the X display");
        if (!XShmQueryExtension(display))
            throw std::runtime_error("the X server has no MIT-SHM extension");
        if (!HasProjectPixelLayout(display))
            throw std::runtime_error("the default visual is not 24-bit 0x00RRGGBB little-endian");
        int code = 0;
        {
            // The inner block destroys the program while the display it was built on is still
            // open.
            LimitProgram program(display, options, backdrop, sprite);
            code = program.Run();
            // The ticks go to standard output, one per line, whatever code Run returned.
            for (const std::int64_t figure : program.Ticks())
                std::printf("%lld\n", static_cast<long long>(figure));
        }
        XCloseDisplay(display);
        return code;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "limit: %s\n", failure.what());
        return 1;
    }
}
