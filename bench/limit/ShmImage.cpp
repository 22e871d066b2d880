/*
 * Wraps one shared-memory image from creation to release. The constructor makes the image's
 * description, then a segment of the size it dictates, maps it here and has the server attach it.
 * Pixels gives direct access to that memory, and Put asks the server to draw from it.
 */
#include "ShmImage.h"

#include <X11/Xutil.h>

#include <stdexcept>
#include <sys/ipc.h>
#include <sys/shm.h>

bool HasProjectPixelLayout(Display* display)
{
    const Visual* visual = DefaultVisual(display, DefaultScreen(display));
    return visual->red_mask == 0xFF0000 && visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF &&
           ImageByteOrder(display) == LSBFirst;
}

ShmImage::ShmImage(Display* display, int width, int height) : display_(display)
{
    const int screen = DefaultScreen(display);
    image_ = XShmCreateImage(display, DefaultVisual(display, screen), unsigned(DefaultDepth(display, screen)), ZPixmap,
                             nullptr, &info_, unsigned(width), unsigned(height));
    if (image_ == nullptr || image_->bits_per_pixel != 32)
        throw std::runtime_error("the server offers no 32-bit shared-memory image");
    // Sized by bytes_per_line, not width, as rows may be padded.
    info_.shmid = shmget(IPC_PRIVATE, std::size_t(image_->bytes_per_line) * std::size_t(height), IPC_CREAT | 0600);
    if (info_.shmid < 0) {
        XDestroyImage(image_);
        throw std::runtime_error("cannot make a shared-memory segment");
    }
    info_.shmaddr = image_->data = static_cast<char*>(shmat(info_.shmid, nullptr, 0));
    info_.readOnly = False;
    // shmat reports failure as -1, not as null.
    const bool mapped = info_.shmaddr != reinterpret_cast<char*>(-1);
    const bool attached = mapped && XShmAttach(display, &info_);
    // The server must have handled the attach before the segment is marked for removal below, or
    // it might no longer find it.
    XSync(display, False);
    // Marked for removal at once: the segment goes away with the last detach, even after a crash.
    shmctl(info_.shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (mapped)
            shmdt(info_.shmaddr);
        XDestroyImage(image_);
        throw std::runtime_error("cannot attach a shared-memory segment");
    }
}

ShmImage::~ShmImage()
{
    // The server may still be reading an image sent without notification.
    XSync(display_, False);
    XShmDetach(display_, &info_);
    // Frees only the image's description; the pixels belong to the segment, which shmdt unmaps.
    XDestroyImage(image_);
    shmdt(info_.shmaddr);
}

PixelView ShmImage::Pixels() const
{
    // The stride is converted from bytes to pixels. The view points into the segment and must not
    // outlive this object.
    return {reinterpret_cast<Pixel*>(image_->data), image_->width, image_->height,
            std::size_t(image_->bytes_per_line) / sizeof(Pixel)};
}

void ShmImage::Put(Drawable to, GC gc, int x, int y, int toX, int toY, int width, int height, bool notify) const
{
    // This only queues a request: the pixels must stay unchanged until the server has read them.
    XShmPutImage(display_, to, gc, image_, x, y, toX, toY, unsigned(width), unsigned(height), notify ? True : False);
}
