// bmpdump FILE [--ppm OUT]: loads a picture as the program does and prints its size, or the failure
// as the program's message box words it, followed by the reader's precise reason.
#include "Bitmap.h"
#include "BmpReader.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Exit status 1 means the picture did not load or the PPM could not be written; 2 means the
// arguments did not fit the usage.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

bool WritePpm(const std::string& path, const PixelBuffer& pixels)
{
    // Binary mode keeps a pixel byte of 10 from being expanded to two bytes on Windows.
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << pixels.Width() << ' ' << pixels.Height() << "\n255\n";
    std::vector<char> row(std::size_t(pixels.Width()) * 3);
    for (int y = 0; y < pixels.Height(); ++y) {
        for (int x = 0; x < pixels.Width(); ++x) {
            const Pixel p = pixels.At(x, y);
            // PPM wants red, green, blue, and red sits in bits 16 to 23, so 0xFF8040 becomes the
            // bytes 255, 128, 64.
            row[std::size_t(x) * 3 + 0] = char((p >> 16) & 0xFF);
            row[std::size_t(x) * 3 + 1] = char((p >> 8) & 0xFF);
            row[std::size_t(x) * 3 + 2] = char(p & 0xFF);
        }
        out.write(row.data(), std::streamsize(row.size()));
    }
    // A failed open or write leaves the stream in a failed state, so this one test covers them
    // all. Flushing first brings out errors on bytes still buffered.
    return bool(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!(args.size() == 1 || (args.size() == 3 && args[1] == "--ppm"))) {
        std::cerr << "usage: bmpdump FILE [--ppm OUT]\n";
        return kUsage;
    }
    TBitmap picture;
    try {
        picture.LoadFromFile(args[0]);
    } catch (const BmpError& error) {
        std::cerr << ReportText(error.Message()) << '\n';
        if (!error.Detail().empty())
            std::cerr << error.Detail() << '\n';
        return kFailed;
    } catch (const Exception& error) {
        std::cerr << ReportText(error.Message()) << '\n';
        return kFailed;
    }
    std::cout << picture.Width() << 'x' << picture.Height() << '\n';
    // The size is already printed by now, so a failed PPM write still leaves it on standard
    // output.
    if (args.size() == 3 && !WritePpm(args[2], picture.Pixels())) {
        std::cerr << "bmpdump: cannot write " << args[2] << '\n';
        return kFailed;
    }
    return 0;
}
