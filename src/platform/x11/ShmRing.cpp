// The shared-memory ring: the segment on the X server, fences behind puts, and waits before reuse.
#include "ShmRing.h"

#include "ToolkitEnd.h"

#include <poll.h>
#include <sched.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Every put starts on a cache line of its own; the fence pixel has the line after the chunks.
constexpr std::size_t kAlignment = 64;
// The fence pixel holds 24 bits, the depth of the pixmap over it.
constexpr std::uint32_t kFenceMask = 0xFFFFFF;
// A fence of a ring without a fence pixel: a round trip waits for the server instead.
constexpr std::uint32_t kRoundTrip = kFenceMask + 1;
// How long a wait looks at the fence between yields before it blocks on the connection: longer than the
// server takes for a ring's worth of puts when it keeps up, so that a wait blocks only when the server
// has stopped or died.
constexpr auto kSpin = std::chrono::milliseconds(2);
// A blocking wait looks at the fence again this often: the server says nothing when it has read.
constexpr int kBlockMilliseconds = 1;

void RoundTrip(xcb_connection_t* connection)
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

const xcb_screen_t* ScreenOf(xcb_connection_t* connection, int number)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; screens.rem > 0; xcb_screen_next(&screens), ++i)
        if (i == number)
            return screens.data;
    return nullptr;
}

// The surface's pixels go to the server unconverted: 32 bits, red, green and blue bytes, low byte first.
bool HasSurfaceLayout(xcb_connection_t* connection, const xcb_screen_t& screen)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    bool thirtyTwoBits = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0; xcb_format_next(&formats))
        if (formats.data->depth == screen.root_depth)
            thirtyTwoBits = formats.data->bits_per_pixel == 32;
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem > 0; xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0; xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == screen.root_visual)
                return thirtyTwoBits && visuals.data->red_mask == 0xFF0000 && visuals.data->green_mask == 0x00FF00 &&
                       visuals.data->blue_mask == 0x0000FF;
    return false;
}

} // namespace

// The segment, the graphics context of the puts, and the fence: a one-pixel pixmap in the segment that the
// server paints with a rising number behind the puts of a chunk. The server carries out one client's
// requests in order, so once the pixel shows a number, every put sent before it has been read. Unlike a
// round trip, reading the pixel costs no request, no reply and no allocation.
struct ShmRing::Segment {
    xcb_connection_t* connection = nullptr;
    int id = -1;
    char* address = nullptr;
    xcb_shm_seg_t seg = 0;
    std::uint8_t depth = 0;
    xcb_gcontext_t putGc = 0;
    xcb_pixmap_t fencePixmap = 0;
    xcb_gcontext_t fenceGc = 0;
    std::uint32_t* fencePixel = nullptr;

    ~Segment()
    {
        if (fenceGc != 0)
            xcb_free_gc(connection, fenceGc);
        if (fencePixmap != 0)
            xcb_free_pixmap(connection, fencePixmap);
        if (putGc != 0)
            xcb_free_gc(connection, putGc);
        if (seg != 0) {
            xcb_shm_detach(connection, seg);
            // Once the server has answered, it has detached and so carried out every put from the segment.
            RoundTrip(connection);
        }
        if (address != nullptr)
            shmdt(address);
    }
};

std::unique_ptr<ShmRing> ShmRing::Attach(xcb_connection_t* connection, int screenNumber, std::size_t chunkBytes,
                                         int chunkCount)
{
    assert(chunkCount >= 2 && chunkBytes % kAlignment == 0);
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    const xcb_screen_t* screen = ScreenOf(connection, screenNumber);
    if (extension == nullptr || !extension->present || screen == nullptr || !HasSurfaceLayout(connection, *screen))
        return nullptr;
    auto segment = std::make_unique<Segment>();
    segment->connection = connection;
    segment->depth = screen->root_depth;
    const std::size_t fenceOffset = chunkBytes * std::size_t(chunkCount);
    segment->id = shmget(IPC_PRIVATE, fenceOffset + kAlignment, IPC_CREAT | 0600);
    if (segment->id < 0)
        return nullptr;
    void* address = shmat(segment->id, nullptr, 0);
    // Marked for removal before anything can wait: the system frees the segment once the last process
    // attached to it lets go, also when this one is killed while the server has not answered yet. Linux
    // still lets the server attach a segment so marked, by its id.
    shmctl(segment->id, IPC_RMID, nullptr);
    if (address == reinterpret_cast<void*>(-1))
        return nullptr;
    segment->address = static_cast<char*>(address);
    // A server on another machine refuses the segment, and only its answer tells. Writable for the
    // server: the fence is its one write into the segment. The version goes in the same round trip.
    const xcb_shm_seg_t seg = xcb_generate_id(connection);
    const xcb_void_cookie_t attached = xcb_shm_attach_checked(connection, seg, std::uint32_t(segment->id), 0);
    const xcb_shm_query_version_cookie_t versionAsked = xcb_shm_query_version(connection);
    xcb_generic_error_t* refused = xcb_request_check(connection, attached);
    xcb_shm_query_version_reply_t* version = xcb_shm_query_version_reply(connection, versionAsked, nullptr);
    const bool sharedPixmaps =
        version != nullptr && version->shared_pixmaps && version->pixmap_format == XCB_IMAGE_FORMAT_Z_PIXMAP;
    std::free(version);
    if (refused != nullptr) {
        std::free(refused);
        return nullptr;
    }
    segment->seg = seg;
    segment->putGc = xcb_generate_id(connection);
    xcb_create_gc(connection, segment->putGc, screen->root, 0, nullptr);

    if (sharedPixmaps) {
        segment->fencePixel = reinterpret_cast<std::uint32_t*>(segment->address + fenceOffset);
        *segment->fencePixel = 0;
        segment->fencePixmap = xcb_generate_id(connection);
        xcb_shm_create_pixmap(connection, segment->fencePixmap, screen->root, 1, 1, segment->depth, seg,
                              std::uint32_t(fenceOffset));
        segment->fenceGc = xcb_generate_id(connection);
        xcb_create_gc(connection, segment->fenceGc, segment->fencePixmap, 0, nullptr);
    }
    return std::unique_ptr<ShmRing>(new ShmRing(connection, std::move(segment), chunkBytes, chunkCount));
}

ShmRing::ShmRing(xcb_connection_t* connection, std::unique_ptr<Segment> segment, std::size_t chunkBytes, int chunkCount)
    : connection_(connection), segment_(std::move(segment)), chunkBytes_(chunkBytes),
      majorOpcode_(xcb_get_extension_data(connection, &xcb_shm_id)->major_opcode),
      fenceAfter_(std::size_t(chunkCount))
{
}

ShmRing::~ShmRing() = default;

Pixel* ShmRing::Take(std::size_t count)
{
    const std::size_t bytes = (count * sizeof(Pixel) + kAlignment - 1) / kAlignment * kAlignment;
    assert(count <= MostPixels());
    if (used_ + bytes > chunks_ * chunkBytes_)
        MoveOn((bytes + chunkBytes_ - 1) / chunkBytes_);
    char* room = segment_->address + chunk_ * chunkBytes_ + used_;
    used_ += bytes;
    return reinterpret_cast<Pixel*>(room);
}

void ShmRing::Put(std::uint32_t window, const Pixel* pixels, std::size_t stride, int height, int x, int y,
                  const xcb_rectangle_t& part)
{
#if defined(__SSE2__)
    // Streamed pixels are in memory before the request that names them can reach the server.
    _mm_sfence();
#endif
    // The request names the segment and the offset of the image in it, and the part of the image to show.
    xcb_shm_put_image_request_t request{};
    request.minor_opcode = XCB_SHM_PUT_IMAGE;
    request.drawable = window;
    request.gc = segment_->putGc;
    request.total_width = std::uint16_t(stride);
    request.total_height = std::uint16_t(height);
    request.src_x = std::uint16_t(part.x - x);
    request.src_y = std::uint16_t(part.y - y);
    request.src_width = part.width;
    request.src_height = part.height;
    request.dst_x = part.x;
    request.dst_y = part.y;
    request.depth = segment_->depth;
    request.format = XCB_IMAGE_FORMAT_Z_PIXMAP;
    request.shmseg = segment_->seg;
    request.offset = std::uint32_t(reinterpret_cast<const char*>(pixels) - segment_->address);
    // xcb may use the two entries before the request's own.
    iovec parts[4] = {{}, {}, {&request, sizeof request}, {nullptr, 0}};
    // The major opcode is the extension's, looked up once: xcb would look it up under a lock of its own
    // for every request.
    const xcb_protocol_request_t protocol{2, nullptr, majorOpcode_, 1};
    xcb_send_request(connection_, 0, parts + 2, &protocol);
}

void ShmRing::MoveOn(std::size_t count)
{
    std::uint32_t fence = kRoundTrip;
    if (segment_->fencePixmap != 0) {
        lastFence_ = lastFence_ % kFenceMask + 1; // never 0, which means nothing to wait for
        xcb_change_gc(connection_, segment_->fenceGc, XCB_GC_FOREGROUND, &lastFence_);
        const xcb_rectangle_t pixel{0, 0, 1, 1};
        xcb_poly_fill_rectangle(connection_, segment_->fencePixmap, segment_->fenceGc, 1, &pixel);
        fence = lastFence_;
    }
    for (std::size_t i = 0; i < chunks_; ++i)
        fenceAfter_[chunk_ + i] = fence;
    chunk_ += chunks_;
    // Room that follows on: a take that would run past the segment's end starts over at its start.
    if (chunk_ + count > fenceAfter_.size())
        chunk_ = 0;
    chunks_ = count;
    used_ = 0;
    for (std::size_t i = 0; i < count; ++i)
        WaitUntilRead(chunk_ + i);
}

void ShmRing::WaitUntilRead(std::size_t chunk)
{
    const std::uint32_t fence = fenceAfter_[chunk];
    if (fence == 0)
        return;
    if (fence == kRoundTrip) {
        RoundTrip(connection_);
        if (xcb_connection_has_error(connection_) != 0)
            EndForLostConnection();
        std::fill(fenceAfter_.begin(), fenceAfter_.end(), 0);
        return;
    }
    xcb_flush(connection_);
    const auto spinEnd = std::chrono::steady_clock::now() + kSpin;
    while (!FenceReached(fence)) {
        if (xcb_connection_has_error(connection_) != 0)
            EndForLostConnection();
        if (std::chrono::steady_clock::now() < spinEnd) {
            // The server is busy with the puts before the fence; give its core back while it works.
            sched_yield();
            continue;
        }
        // A stopped server must not cost a core, and a dead one must end the wait: the wait sleeps on the
        // connection, which a server that closes it wakes at once.
        pollfd socket{xcb_get_file_descriptor(connection_), POLLIN, 0};
        if (poll(&socket, 1, kBlockMilliseconds) > 0 && (socket.revents & (POLLHUP | POLLERR)) != 0)
            EndForLostConnection();
    }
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
