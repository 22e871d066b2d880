#include "SlotRing.h"

#include <X11/Xlib-xcb.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t kLine = 64;
// The fence pixel holds 24 bits, the depth of the pixmap over it.
constexpr std::uint32_t kFenceMask = 0xFFFFFF;

// Returns once the server has carried out every request sent on the connection before.
void RoundTripOn(xcb_connection_t* connection)
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

SlotRing::SlotRing(Display* display, int slots, std::size_t slotPixels)
    : connection_(XGetXCBConnection(display)),
      frames_(display),
      depth_(std::uint8_t(DefaultDepth(display, DefaultScreen(display)))),
      slotBytes_((slotPixels * sizeof(Pixel) + kLine - 1) / kLine * kLine)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_shm_id);
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(connection_, xcb_shm_query_version(connection_), nullptr);
    const bool sharedPixmaps =
        version != nullptr && version->shared_pixmaps && version->pixmap_format == XCB_IMAGE_FORMAT_Z_PIXMAP;
    std::free(version);
    if (extension == nullptr || !extension->present || !sharedPixmaps)
        throw std::runtime_error("the server offers no shared-memory pixmaps");
    majorOpcode_ = extension->major_opcode;
    const std::size_t fenceOffset = slotBytes_ * std::size_t(slots);
    id_ = shmget(IPC_PRIVATE, fenceOffset + kLine, IPC_CREAT | 0600);
    if (id_ < 0)
        throw std::runtime_error("cannot make a shared-memory segment");
    void* address = shmat(id_, nullptr, 0);
    // Marked for removal at once: the segment goes away with the last detach, even after a crash.
    shmctl(id_, IPC_RMID, nullptr);
    if (address == reinterpret_cast<void*>(-1))
        throw std::runtime_error("cannot map a shared-memory segment");
    address_ = static_cast<char*>(address);
    // Writable for the server: the fence is its one write into the segment. A server on another machine
    // refuses the segment, and only its answer tells.
    seg_ = xcb_generate_id(connection_);
    if (xcb_generic_error_t* refused =
            xcb_request_check(connection_, xcb_shm_attach_checked(connection_, seg_, std::uint32_t(id_), 0))) {
        std::free(refused);
        shmdt(address_);
        throw std::runtime_error("the server cannot attach a shared-memory segment");
    }
    const auto root = xcb_window_t(DefaultRootWindow(display));
    putGc_ = xcb_generate_id(connection_);
    xcb_create_gc(connection_, putGc_, root, 0, nullptr);
    fencePixel_ = reinterpret_cast<std::uint32_t*>(address_ + fenceOffset);
    *fencePixel_ = 0;
    fencePixmap_ = xcb_generate_id(connection_);
    xcb_shm_create_pixmap(connection_, fencePixmap_, root, 1, 1, depth_, seg_, std::uint32_t(fenceOffset));
    fenceGc_ = xcb_generate_id(connection_);
    xcb_create_gc(connection_, fenceGc_, fencePixmap_, 0, nullptr);
    // Before the frames' connection names them.
    RoundTripOn(connection_);
}

SlotRing::~SlotRing()
{
    // The server has carried out every put and fence before their resources go; a server that has gone
    // carries out nothing more.
    try {
        frames_.RoundTrip();
    } catch (const std::runtime_error&) {
    }
    xcb_free_gc(connection_, fenceGc_);
    xcb_free_pixmap(connection_, fencePixmap_);
    xcb_free_gc(connection_, putGc_);
    xcb_shm_detach(connection_, seg_);
    // Once the server has answered, it has detached.
    RoundTripOn(connection_);
    shmdt(address_);
}

Pixel* SlotRing::Slot(int slot) const
{
    return reinterpret_cast<Pixel*>(address_ + std::size_t(slot) * slotBytes_);
}

void SlotRing::Put(std::uint32_t window, int slot, int width, int height, int x, int y)
{
#if defined(__SSE2__)
    // Streamed pixels are in memory before the request that names them can reach the server.
    _mm_sfence();
#endif
    xcb_shm_put_image_request_t request{};
    request.major_opcode = majorOpcode_;
    request.minor_opcode = XCB_SHM_PUT_IMAGE;
    request.length = sizeof request / 4;
    request.drawable = window;
    request.gc = putGc_;
    request.total_width = std::uint16_t(width);
    request.total_height = std::uint16_t(height);
    request.src_width = std::uint16_t(width);
    request.src_height = std::uint16_t(height);
    request.dst_x = std::int16_t(x);
    request.dst_y = std::int16_t(y);
    request.depth = depth_;
    request.format = XCB_IMAGE_FORMAT_Z_PIXMAP;
    request.shmseg = seg_;
    request.offset = std::uint32_t(std::size_t(slot) * slotBytes_);
    frames_.Queue(&request, sizeof request);
}

void SlotRing::Fence(std::uint32_t value)
{
    struct {
        xcb_change_gc_request_t request;
        std::uint32_t foreground;
    } colour{{XCB_CHANGE_GC, 0, sizeof colour / 4, fenceGc_, XCB_GC_FOREGROUND}, value & kFenceMask};
    struct {
        xcb_poly_fill_rectangle_request_t request;
        xcb_rectangle_t pixel;
    } fill{{XCB_POLY_FILL_RECTANGLE, 0, sizeof fill / 4, fencePixmap_, fenceGc_}, {0, 0, 1, 1}};
    static_assert(sizeof colour == 16 && sizeof fill == 20, "the requests' wire layout");
    frames_.Queue(&colour, sizeof colour);
    frames_.Queue(&fill, sizeof fill);
}

std::uint32_t SlotRing::FenceShows() const
{
    return std::atomic_ref<std::uint32_t>(*fencePixel_).load(std::memory_order_acquire) & kFenceMask;
}

void SlotRing::Send()
{
    frames_.Send();
}

void SlotRing::RoundTrip()
{
    frames_.RoundTrip();
}
