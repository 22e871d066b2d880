// The shared-memory ring on a real X server (an Xvfb of the test's own): it never hands out room that
// the server has not read yet, however long the server takes.
#include "ShmRing.h"
#include "XServer.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

void RoundTrip(xcb_connection_t* connection)
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

TEST(ShmRing, WaitsUntilTheServerHasReadAChunkBeforeHandingItOutAgain)
{
    const XServer server;
    if (!server.Running())
        GTEST_SKIP() << "no Xvfb to put the pixels to";
    int screenNumber = 0;
    const Connection program(xcb_connect(server.Display().c_str(), &screenNumber));
    const Connection holder(xcb_connect(server.Display().c_str(), nullptr));
    ASSERT_EQ(xcb_connection_has_error(program.get()), 0);
    ASSERT_EQ(xcb_connection_has_error(holder.get()), 0);

    // Two chunks of one page: every Take of a whole chunk moves on, so the third reuses the first.
    constexpr std::size_t kChunkBytes = 4096;
    const std::unique_ptr<ShmRing> ring = ShmRing::Attach(program.get(), screenNumber, kChunkBytes, 2);
    if (ring == nullptr)
        GTEST_SKIP() << "the server shares no memory with this process";
    const int width = int(ring->ChunkPixels());
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(program.get()));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;
    // One row of the target per chunk.
    const xcb_pixmap_t target = xcb_generate_id(program.get());
    xcb_create_pixmap(program.get(), screen->root_depth, target, screen->root, std::uint16_t(width), 3);
    RoundTrip(program.get());

    // While the other connection holds the server, it carries out none of the program's requests.
    xcb_grab_server(holder.get());
    RoundTrip(holder.get());
    std::thread releaser([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        xcb_ungrab_server(holder.get());
        xcb_flush(holder.get());
    });

    const std::vector<Pixel> colours = {PixelOf(0xC01020), PixelOf(0x20C010), PixelOf(0x1020C0)};
    for (int row = 0; row < 3; ++row) {
        const std::vector<Pixel> pixels(std::size_t(width), colours[std::size_t(row)]);
        Pixel* room = ring->Take(pixels.size());
        std::copy(pixels.begin(), pixels.end(), room);
        ring->Put(target, room, pixels.size(), 1, 0, row, xcb_rectangle_t{0, std::int16_t(row), std::uint16_t(width), 1});
    }
    xcb_flush(program.get());
    releaser.join();

    xcb_get_image_reply_t* image = xcb_get_image_reply(
        program.get(), xcb_get_image(program.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, target, 0, 0, std::uint16_t(width), 3, ~0u),
        nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(xcb_get_image_data_length(image), 3 * width * int(sizeof(Pixel)));
    const auto* shown = reinterpret_cast<const Pixel*>(xcb_get_image_data(image));
    std::vector<int> wrongPerRow(3, 0);
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < width; ++x)
            wrongPerRow[std::size_t(row)] +=
                ColorOf(shown[row * width + x]) != ColorOf(colours[std::size_t(row)]);
    std::free(image);
    EXPECT_EQ(wrongPerRow, (std::vector<int>{0, 0, 0})) << "the first row shows what was written over its chunk";
}

} // namespace
