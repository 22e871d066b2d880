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
#include <string>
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

// A ring of chunks of one page, and the takes made from it, in pixels: each take is put as a row of its
// own while the server is held, so that it reads none of them until all are taken.
struct Case {
    const char* name;
    int chunkCount;
    std::vector<std::size_t> takes;
};

constexpr std::size_t kChunkBytes = 4096;
constexpr std::size_t kChunk = kChunkBytes / sizeof(Pixel);

class ShmRingTest : public testing::TestWithParam<Case> {};

TEST_P(ShmRingTest, HandsOutNoRoomTheServerHasNotReadYet)
{
    const XServer server;
    if (!server.Running())
        GTEST_SKIP() << "no Xvfb to put the pixels to";
    int screenNumber = 0;
    const Connection program(xcb_connect(server.Display().c_str(), &screenNumber));
    const Connection holder(xcb_connect(server.Display().c_str(), nullptr));
    ASSERT_EQ(xcb_connection_has_error(program.get()), 0);
    ASSERT_EQ(xcb_connection_has_error(holder.get()), 0);

    const std::vector<std::size_t>& takes = GetParam().takes;
    const std::unique_ptr<ShmRing> ring = ShmRing::Attach(program.get(), screenNumber, kChunkBytes, GetParam().chunkCount);
    if (ring == nullptr)
        GTEST_SKIP() << "the server shares no memory with this process";
    const int width = int(*std::max_element(takes.begin(), takes.end()));
    const int rows = int(takes.size());
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(program.get()));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;
    const xcb_pixmap_t target = xcb_generate_id(program.get());
    xcb_create_pixmap(program.get(), screen->root_depth, target, screen->root, std::uint16_t(width), std::uint16_t(rows));
    RoundTrip(program.get());

    // While the other connection holds the server, it carries out none of the program's requests.
    xcb_grab_server(holder.get());
    RoundTrip(holder.get());
    std::thread releaser([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        xcb_ungrab_server(holder.get());
        xcb_flush(holder.get());
    });

    const auto colour = [](int row) { return PixelOf(TColor(0x102030 + 0x251F17 * row) & 0xFFFFFF); };
    for (int row = 0; row < rows; ++row) {
        const std::size_t count = takes[std::size_t(row)];
        Pixel* room = ring->Take(count);
        std::fill(room, room + count, colour(row));
        ring->Put(target, room, count, 1, 0, row, xcb_rectangle_t{0, std::int16_t(row), std::uint16_t(count), 1});
    }
    xcb_flush(program.get());
    releaser.join();

    xcb_get_image_reply_t* image = xcb_get_image_reply(
        program.get(),
        xcb_get_image(program.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, target, 0, 0, std::uint16_t(width), std::uint16_t(rows), ~0u),
        nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(xcb_get_image_data_length(image), rows * width * int(sizeof(Pixel)));
    const auto* shown = reinterpret_cast<const Pixel*>(xcb_get_image_data(image));
    std::vector<int> wrongPerRow(std::size_t(rows), 0);
    for (int row = 0; row < rows; ++row)
        for (std::size_t x = 0; x < takes[std::size_t(row)]; ++x)
            wrongPerRow[std::size_t(row)] += ColorOf(shown[std::size_t(row * width) + x]) != ColorOf(colour(row));
    std::free(image);
    EXPECT_EQ(wrongPerRow, std::vector<int>(std::size_t(rows), 0)) << "a row shows what was written over its room";
}

INSTANTIATE_TEST_SUITE_P(
    Takes, ShmRingTest,
    testing::Values(
        // Every take of a whole chunk moves on, so the third reuses the first.
        Case{"WholeChunks", 2, {kChunk, kChunk, kChunk}},
        // Takes of up to half the ring span chunks that follow each other, and one that would run past
        // the end starts over at the start: the last two reuse chunks the first ones wrote.
        Case{"LargerThanAChunk", 6, {kChunk / 2, 2 * kChunk, kChunk + kChunk / 2, 3 * kChunk, kChunk / 4, 3 * kChunk}}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

} // namespace
