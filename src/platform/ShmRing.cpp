#include "ShmRing.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sched.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>
#include <cassert>

namespace {

// Every put starts on a cache line of its own; the fence pixel has the line after the chunks.
constexpr std::size_t kAlignment = 64;
// The fence pixel holds 24 bits, the depth of the pixmap over it.
constexpr std::uint32_t kFenceMask = 0xFFFFFF;

bool attachFailed = false;

int NoteAttachFailure(Display*, XErrorEvent*)
{
    attachFailed = true;
    return 0;
}

// The surface's pixels go to the server unconverted: 32 bits, red, green and blue bytes, low byte first.
bool HasSurfaceLayout(Display* display, const XImage& image)
{
    const Visual* visual = DefaultVisual(display, DefaultScreen(display));
    return image.bits_per_pixel == 32 && image.byte_order == LSBFirst && visual->red_mask == 0xFF0000 &&
           visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
}

} // namespace

// The segment, the image header every put fills in, and the fence: a one-pixel pixmap in the segment
// that the server paints with a rising number behind the puts of a chunk. The server carries out one
// client's requests in order, so once the pixel shows a number, every put sent before it has been read.
// Unlike a round trip, reading the pixel costs no request, no reply and no allocation.
struct ShmRing::Segment {
    Display* display = nullptr;
    XShmSegmentInfo info{};
    XImage* image = nullptr;
    bool attached = false;
    Pixmap fencePixmap = 0;
    GC fenceGc = nullptr;
    std::uint32_t* fencePixel = nullptr;

    ~Segment()
    {
        if (fenceGc != nullptr)
            XFreeGC(display, fenceGc);
        if (fencePixmap != 0)
            XFreePixmap(display, fencePixmap);
        if (attached) {
            XShmDetach(display, &info);
            // Once the server has detached, it has carried out every put from the segment.
            XSync(display, False);
        }
        if (info.shmaddr != nullptr && info.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(info.shmaddr);
        if (image != nullptr) {
            image->data = nullptr;
            XDestroyImage(image);
        }
    }
};

std::unique_ptr<ShmRing> ShmRing::Attach(Display* display, std::size_t chunkBytes, int chunkCount)
{
    assert(chunkCount >= 2 && chunkBytes % kAlignment == 0);
    int major = 0, minor = 0;
    Bool sharedPixmaps = False;
    if (!XShmQueryVersion(display, &major, &minor, &sharedPixmaps))
        return nullptr;
    auto segment = std::make_unique<Segment>();
    segment->display = display;
    const int screen = DefaultScreen(display);
    const unsigned depth = unsigned(DefaultDepth(display, screen));
    segment->image = XShmCreateImage(display, DefaultVisual(display, screen), depth, ZPixmap, nullptr,
                                     &segment->info, 1, 1);
    if (segment->image == nullptr || !HasSurfaceLayout(display, *segment->image))
        return nullptr;

    const std::size_t fenceOffset = chunkBytes * std::size_t(chunkCount);
    segment->info.shmid = shmget(IPC_PRIVATE, fenceOffset + kAlignment, IPC_CREAT | 0600);
    if (segment->info.shmid < 0)
        return nullptr;
    segment->info.shmaddr = static_cast<char*>(shmat(segment->info.shmid, nullptr, 0));
    // The fence is the server's only write into the segment.
    segment->info.readOnly = False;
    if (segment->info.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(segment->info.shmid, IPC_RMID, nullptr);
        return nullptr;
    }
    // A server on another machine refuses the segment, and only a round trip tells.
    XSync(display, False);
    attachFailed = false;
    const auto previousHandler = XSetErrorHandler(NoteAttachFailure);
    XShmAttach(display, &segment->info);
    XSync(display, False);
    XSetErrorHandler(previousHandler);
    // Both sides hold it now: the system frees it when the last of them lets go, also after a crash.
    shmctl(segment->info.shmid, IPC_RMID, nullptr);
    if (attachFailed)
        return nullptr;
    segment->attached = true;

    if (sharedPixmaps && XShmPixmapFormat(display) == ZPixmap) {
        char* fence = segment->info.shmaddr + fenceOffset;
                segment->fencePixel = reinterpret_cast<std::uint32_t*>(fence);
        *segment->fencePixel = 0;
        segment->fencePixmap =
            XShmCreatePixmap(display, RootWindow(display, screen), fence, &segment->info, 1, 1, depth);
        segment->fenceGc = XCreateGC(display, segment->fencePixmap, 0, nullptr);
    }
    return std::unique_ptr<ShmRing>(new ShmRing(display, std::move(segment), chunkBytes, chunkCount));
}

ShmRing::ShmRing(Display* display, std::unique_ptr<Segment> segment, std::size_t chunkBytes, int chunkCount)
    : display_(display), segment_(std::move(segment)), chunkBytes_(chunkBytes), fenceAfter_(std::size_t(chunkCount))
{
}

ShmRing::~ShmRing() = default;

Pixel* ShmRing::Take(std::size_t count)
{
    const std::size_t bytes = (count * sizeof(Pixel) + kAlignment - 1) / kAlignment * kAlignment;
    assert(bytes <= chunkBytes_);
    if (used_ + bytes > chunkBytes_)
        MoveToNextChunk();
    char* room = segment_->info.shmaddr + chunk_ * chunkBytes_ + used_;
    used_ += bytes;
    return reinterpret_cast<Pixel*>(room);
}

void ShmRing::Put(unsigned long drawable, GC gc, const Pixel* pixels, int width, int height, int x, int y)
{
    XImage& image = *segment_->image;
    // The request names the segment and the offset of data in it; the server derives the rows from width.
    image.width = width;
    image.height = height;
    image.bytes_per_line = width * int(sizeof(Pixel));
    image.data = const_cast<char*>(reinterpret_cast<const char*>(pixels));
    XShmPutImage(display_, drawable, gc, &image, 0, 0, x, y, unsigned(width), unsigned(height), False);
}

void ShmRing::MoveToNextChunk()
{
    if (segment_->fencePixmap != 0) {
        lastFence_ = (lastFence_ % kFenceMask) + 1; // never 0, which means nothing to wait for
        XSetForeground(display_, segment_->fenceGc, lastFence_);
        XFillRectangle(display_, segment_->fencePixmap, segment_->fenceGc, 0, 0, 1, 1);
        fenceAfter_[chunk_] = lastFence_;
    } else {
        fenceAfter_[chunk_] = kFenceMask + 1; // no fence pixel: a round trip waits for the server instead
    }
    chunk_ = (chunk_ + 1) % fenceAfter_.size();
    used_ = 0;
    WaitUntilRead(chunk_);
}

void ShmRing::WaitUntilRead(std::size_t chunk)
{
    const std::uint32_t fence = fenceAfter_[chunk];
    if (fence == 0)
        return;
    if (fence > kFenceMask) {
        XSync(display_, False);
        std::fill(fenceAfter_.begin(), fenceAfter_.end(), 0);
        return;
    }
    XFlush(display_);
    // The server is busy with the puts before the fence; give its core back while it works.
    while (!FenceReached(fence))
        sched_yield();
    fenceAfter_[chunk] = 0;
}

bool ShmRing::FenceReached(std::uint32_t fence) const
{
    const std::uint32_t shown =
        std::atomic_ref<std::uint32_t>(*segment_->fencePixel).load(std::memory_order_acquire) & kFenceMask;
    // Fences rise by one and wrap at 24 bits; the server's number is at or past ours when the distance
    // forward from ours is under half the range.
    return ((shown - fence) & kFenceMask) < (kFenceMask + 1) / 2;
}
