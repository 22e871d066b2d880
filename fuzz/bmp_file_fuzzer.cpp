// libFuzzer target: any bytes as a picture file, loaded as the program loads its sprite (by name, at
// the reader's own limits, into a keyed picture) and then drawn. A failure in the user's words is a fine
// answer; anything else that escapes, and every sanitizer report, is a crash.
#include "Bitmap.h"
#include "Canvas.h"
#include "Exception.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The input as a file that lives in memory, so that runs cost no disk; the reader opens it by its name.
class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("picture.bmp", MFD_CLOEXEC)), name_("/proc/self/fd/" + std::to_string(fd_))
    {
        if (fd_ < 0)
            std::abort();
    }

    void Hold(const std::uint8_t* data, std::size_t size) const
    {
        if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, data, size, 0) != ssize_t(size))
            std::abort();
    }

    const std::string& Name() const { return name_; }

private:
    int fd_;
    std::string name_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const MemoryFile file;
    file.Hold(data, size);
    TBitmap picture;
    picture.SetTransparentColor(clBlue);
    picture.SetTransparent(true);
    try {
        picture.LoadFromFile(file.Name());
    } catch (const Exception&) {
        return 0;
    }
    // The draw goes through the key mask, clipped on every side: a mask that does not fit its pixels
    // shows here.
    PixelBuffer target(8, 8, PixelOf(RGB(255, 255, 255)));
    TCanvas(target).Draw(-1, -1, &picture);
    return 0;
}
