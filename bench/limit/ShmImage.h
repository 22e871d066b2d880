// An X image in a shared-memory segment that the server reads directly: no copy through the socket.
#pragma once

#include "PixelView.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

// True when the default visual stores pixels as the project does: 32-bit little-endian 0x00RRGGBB words.
bool HasProjectPixelLayout(Display* display);

class ShmImage {
public:
    // Throws std::runtime_error when the segment cannot be made or attached.
    ShmImage(Display* display, int width, int height);
    ~ShmImage();
    ShmImage(const ShmImage&) = delete;
    ShmImage& operator=(const ShmImage&) = delete;

    int Width() const { return image_->width; }
    int Height() const { return image_->height; }
    ShmSeg Segment() const { return info_.shmseg; }
    PixelView Pixels() const;

    // Copies the part (x, y, width, height) to (toX, toY) of the drawable; with notify, the server sends a
    // completion event once it has read the memory. A put of the whole width from x = 0 takes the
    // server's direct path; any other part goes through a scratch pixmap and a copy. Boxes in segments
    // of their own width measured a tenth more frames than boxes cut from rows padded to 64 bytes.
    void Put(Drawable to, GC gc, int x, int y, int toX, int toY, int width, int height, bool notify) const;

private:
    Display* display_;
    XShmSegmentInfo info_{};
    XImage* image_ = nullptr;
};
