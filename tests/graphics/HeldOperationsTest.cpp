// Operations kept for later draw what drawing each of them at once draws.
//
// A picture's canvas keeps its operations until its pixels are read, and a reader brings up to date only
// the rows it reads. A frame's canvas, as the window's is, keeps its operations until the frame ends; the
// composer then draws them into the rows its output hands out, band by band, and has the output show
// what they drew. Whatever the order of operations, reads and frame ends, every picture and what a frame's
// output shows must be what drawing each operation at once gives.
#include "Bitmap.h"
#include "Canvas.h"
#include "Exception.h"
#include "FrameCanvas.h"

#include "BmpBuilder.h"
#include "PixelFixtures.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace fixture;

// Pictures taller than a band of rows drawn together, so that reads cut pending operations into bands.
constexpr int kWidth = 10, kHeight = 37;
constexpr int kBackdropWidth = 24, kBackdropHeight = 41;
constexpr int kSurfaceWidth = 24, kSurfaceHeight = 30;

// No operation draws it: every drawn pixel has its top byte set.
constexpr Pixel kNeverDrawn = 0x12345678;

TColor Shade(int red, int green, int blue)
{
    return RGB(std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue));
}

std::unique_ptr<TBitmap> Picture(const std::string& name, int width, int height, const std::function<TColor(int, int)>& colour)
{
    const ScratchFolder folder(name);
    WriteFile("picture.bmp", BmpBuilder::Rgb24(width, height, colour).Build());
    auto picture = std::make_unique<TBitmap>();
    picture->LoadFromFile("picture.bmp");
    return picture;
}

// Where a frame goes, in the two kinds of memory the presenters hand out. Surface: the rows are the
// window's own pixels, kept from frame to frame (the toolkit's presenter). Shared: fresh rows in bands of
// rowsAtOnce, filled with a colour no operation draws, of which only the parts shown reach the window (the
// X server's shared memory); rows may lie further apart than the box is wide.
class TestOutput final : public FrameOutput {
public:
    enum class Memory { Surface, Shared };

    TestOutput(Memory memory, int width, int height) : shown(width, height, K), memory_(memory) {}

    TRect Area() const override { return TRect{0, 0, shown.Width(), shown.Height()}; }
    FrameRows Rows(const TRect& box) override
    {
        if (memory_ == Memory::Surface)
            return FrameRows{shown.Row(box.Top) + box.Left, std::size_t(shown.Width()), int(box.Height()), true};
        const int count = std::min(rowsAtOnce, int(box.Height()));
        const std::size_t stride = std::size_t(box.Width()) + rowGap;
        fresh_.assign(stride * std::size_t(count), kNeverDrawn);
        return FrameRows{fresh_.data(), stride, count, false};
    }
    void Show(const FrameRows& rows, const TRect& band, std::span<const TRect> parts) override
    {
        ++shows;
        partsShown += int(parts.size());
        if (memory_ == Memory::Surface)
            return;
        for (const TRect& part : parts)
            for (int y = part.Top; y < part.Bottom; ++y)
                std::copy_n(rows.first + std::size_t(y - band.Top) * rows.stride + std::size_t(part.Left - band.Left),
                            part.Width(), shown.Row(y) + part.Left);
    }
    // The pixels the frame's canvas keeps: the surface, or none where the window system keeps them.
    PixelBuffer& Kept() { return memory_ == Memory::Surface ? shown : none_; }

    // What the window shows.
    PixelBuffer shown;
    int rowsAtOnce = 5;
    std::size_t rowGap = 0;
    int shows = 0;
    // Parts shown in all: one for each show where every band of a box goes out whole.
    int partsShown = 0;

private:
    Memory memory_;
    PixelBuffer none_;
    std::vector<Pixel> fresh_;
};

// A backdrop, a sprite keyed on blue, two buffers, and a surface: a plain one that draws at once, or a
// frame's, whose operations wait for the frame's end.
struct Scene {
    Scene() : Scene(nullptr) {}
    explicit Scene(TestOutput::Memory memory)
        : Scene(std::make_unique<TestOutput>(memory, kSurfaceWidth, kSurfaceHeight))
    {
    }

    TBitmap* ByNumber(int n) const
    {
        const std::array<TBitmap*, 4> pictures{backdrop.get(), sprite.get(), buffer.get(), second.get()};
        return pictures[std::size_t(n) % pictures.size()];
    }
    TCanvas* CanvasByNumber(int n) { return n % 5 == 4 ? &surface : ByNumber(n)->Canvas(); }

    void ReadAll() const
    {
        for (int n = 0; n < 4; ++n)
            ByNumber(n)->Pixels();
    }
    // What the surface shows once the frame has ended.
    const PixelBuffer& Shown()
    {
        if (frame == nullptr)
            return grid;
        frame->EndFrame();
        return output->shown;
    }

    std::unique_ptr<TBitmap> backdrop, sprite, buffer, second;
    PixelBuffer grid;
    std::unique_ptr<TestOutput> output;
    std::unique_ptr<FrameCanvas> frame;
    std::unique_ptr<TCanvas> plain;
    TCanvas& surface;

private:
    explicit Scene(std::unique_ptr<TestOutput> framedOutput)
        : backdrop(Picture("backdrop", kBackdropWidth, kBackdropHeight, [](int x, int y) { return Shade(x * 9, y * 6, 77); })),
          sprite(Picture("sprite", kWidth, kHeight,
                         [](int x, int y) { return (x + y) % 3 == 0 ? clBlue : Shade(200, x * 20, y * 5); })),
          buffer(Picture("buffer", kWidth, kHeight, [](int x, int y) { return Shade(x, y, 1); })),
          second(Picture("second", kWidth, kHeight, [](int x, int y) { return Shade(y, x, 2); })),
          grid(kSurfaceWidth, kSurfaceHeight, K), output(std::move(framedOutput)),
          frame(output != nullptr ? std::make_unique<FrameCanvas>(output->Kept(), *output) : nullptr),
          plain(output == nullptr ? std::make_unique<TCanvas>(grid) : nullptr),
          surface(frame != nullptr ? frame->Canvas() : *plain)
    {
        sprite->SetTransparentColor(clBlue);
        sprite->SetTransparent(true);
    }
};

// One operation, drawn from the numbers; the same numbers give the same operation in either scene.
struct Step {
    std::array<int, 8> n;

    std::string Describe() const
    {
        std::string text;
        for (const int value : n)
            text += std::to_string(value) + " ";
        return text;
    }

    // A keyed picture drawn on the surface, which a frame's surface refuses.
    bool DrawsKeyedOnTheSurface(const Scene& scene) const
    {
        const int kind = n[0] % 6;
        return (kind == 3 || kind == 4) && n[1] % 5 == 4 && scene.ByNumber(n[6])->Keyed();
    }

    void ApplyTo(Scene& scene) const
    {
        TCanvas* target = scene.CanvasByNumber(n[1]);
        const TRect rect = Rect(n[2], n[3], n[4], n[5]);
        switch (n[0] % 6) {
        case 0:
        case 1: // the frame's copy: same size, from the backdrop or another picture
            target->CopyRect(rect, scene.CanvasByNumber(n[6]), Rect(n[7], n[3], n[7] + n[4] - n[2], n[5]));
            break;
        case 2: // scaled or mirrored
            target->CopyRect(rect, scene.CanvasByNumber(n[6]), Rect(n[7], n[2], n[4], n[3]));
            break;
        case 3:
        case 4:
            target->Draw(n[2] - 8, n[3] - 8, scene.ByNumber(n[6]));
            break;
        default:
            if (n[6] % 3 == 0)
                target->Fill(rect, Shade(n[2] * 5, n[3] * 5, n[7]));
            else
                scene.ByNumber(n[7])->SetTransparent(n[6] % 3 == 1);
            break;
        }
    }
};

TEST(HeldOperations, ReadingEveryPictureAfterEveryOperationChangesNoPixel)
{
    Scene eager, held;
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> coordinate(-6, 44);
    for (int i = 0; i < 2000; ++i) {
        Step step{{int(random() % 6), int(random() % 5), coordinate(random), coordinate(random), coordinate(random),
                   coordinate(random), int(random() % 5), coordinate(random)}};
        step.ApplyTo(eager);
        eager.ReadAll();
        step.ApplyTo(held);
        ASSERT_EQ(held.grid, eager.grid) << "the surface after step " << i << ": " << step.Describe();
    }
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(held.ByNumber(n)->Pixels(), eager.ByNumber(n)->Pixels()) << "picture " << n;
}

class FrameOutputTest : public testing::TestWithParam<TestOutput::Memory> {};

// The random operations on a frame's surface, each frame ended at random and handed out in bands of a
// random height. A keyed draw on the frame's surface fails and changes nothing; the plain surface is
// not given it.
TEST_P(FrameOutputTest, ShowsWhatDrawingEachOperationAtOnceShows)
{
    Scene eager, framed(GetParam());
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> coordinate(-6, 44);
    int refused = 0;
    // The surface is a copy's source only where it keeps the window's pixels: elsewhere they are the window
    // system's.
    const int sources = GetParam() == TestOutput::Memory::Surface ? 5 : 4;
    for (int i = 0; i < 2000; ++i) {
        Step step{{int(random() % 6), int(random() % 5), coordinate(random), coordinate(random), coordinate(random),
                   coordinate(random), int(random() % sources), coordinate(random)}};
        if (step.DrawsKeyedOnTheSurface(framed)) {
            ++refused;
            EXPECT_THROW(step.ApplyTo(framed), Exception) << "step " << i << ": " << step.Describe();
        } else {
            step.ApplyTo(eager);
            step.ApplyTo(framed);
        }
        if (random() % 4 == 0) {
            framed.output->rowsAtOnce = 1 + int(random() % 8);
            framed.output->rowGap = random() % 3;
            ASSERT_EQ(framed.Shown(), eager.grid) << "the surface after step " << i << ": " << step.Describe();
        }
    }
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(framed.ByNumber(n)->Pixels(), eager.ByNumber(n)->Pixels()) << "picture " << n;
    EXPECT_GT(refused, 0);
    EXPECT_GT(framed.output->shows, 100);
}

// The frame's own order and what may come between its steps: the buffer composed from the backdrop and
// the sprite (once with a fill over part of it), then drawn or copied onto a surface that shows only part
// of it, or keyed; the pictures it reads changed, or the buffer loaded anew, before it is read. A frame's
// surface refuses the keyed draws of the buffer and is compared with a plain one not given them.
enum class KeyedOnTheSurface { Drawn, Skipped, Refused };

TEST_P(FrameOutputTest, AFrameSeesThePicturesAsTheyWereWhenItDrewThem)
{
    const TRect all = Rect(0, 0, kWidth, kHeight);
    const auto frames = [&](Scene& scene, const std::function<void()>& afterEach, KeyedOnTheSurface keyed) {
        const auto compose = [&](int x, int y) {
            scene.buffer->Canvas()->CopyRect(all, scene.backdrop->Canvas(), Rect(x, y, x + kWidth, y + kHeight));
            afterEach();
            scene.buffer->Canvas()->Draw(0, 0, scene.sprite.get());
            afterEach();
        };
        const auto drawKeyedBuffer = [&](int x, int y) {
            if (keyed == KeyedOnTheSurface::Drawn) {
                scene.surface.Draw(x, y, scene.buffer.get());
            } else if (keyed == KeyedOnTheSurface::Refused) {
                EXPECT_THROW(scene.surface.Draw(x, y, scene.buffer.get()), Exception);
            }
        };
        compose(1, 2);
        scene.buffer->Canvas()->Fill(Rect(2, 3, 6, 33), Shade(5, 6, 7)); // pending behind the compose
        scene.surface.Draw(3, 0, scene.buffer.get()); // reads the first 30 of 37 rows
        compose(2, 3);
        scene.surface.CopyRect(Rect(12, 0, 22, 30), scene.buffer->Canvas(), Rect(0, 4, 10, 34));
        compose(3, 4);
        scene.backdrop->Canvas()->Fill(Rect(0, 0, kBackdropWidth, kBackdropHeight), Shade(1, 2, 3));
        scene.sprite->SetTransparent(false);
        afterEach();
        // Keyed on a colour the backdrop has at (4, 20) of the buffer
        scene.buffer->SetTransparentColor(Shade(6 * 9, 25 * 6, 77));
        scene.buffer->SetTransparent(true);
        scene.backdrop->Canvas()->Fill(Rect(0, 0, 5, 5), Shade(9, 9, 9));
        compose(4, 5);
        drawKeyedBuffer(0, 0);
        drawKeyedBuffer(13, -7);
        scene.surface.CopyRect(Rect(4, 1, 14, 38), scene.buffer->Canvas(), all);
        compose(0, 0);
        const ScratchFolder folder("load");
        WriteFile("loaded.bmp", BmpBuilder::Rgb24(3, 2, [](int x, int y) { return Shade(x, y, 200); }).Build());
        scene.buffer->LoadFromFile("loaded.bmp");
        drawKeyedBuffer(0, 0);
        scene.buffer->SetTransparent(false);
        scene.surface.Draw(0, 0, scene.buffer.get());
    };
    Scene held, eager, eagerUnkeyed, framed(GetParam());
    frames(held, [] {}, KeyedOnTheSurface::Drawn);
    frames(eager, [&] { eager.ReadAll(); }, KeyedOnTheSurface::Drawn);
    frames(eagerUnkeyed, [&] { eagerUnkeyed.ReadAll(); }, KeyedOnTheSurface::Skipped);
    frames(framed, [] {}, KeyedOnTheSurface::Refused);
    EXPECT_EQ(held.grid, eager.grid);
    EXPECT_EQ(framed.Shown(), eagerUnkeyed.grid) << "the frame's surface";
    EXPECT_EQ(held.buffer->Pixels(), eager.buffer->Pixels());
    EXPECT_EQ(held.buffer->Width(), 3) << "the loaded picture, with nothing of before drawn over it";
}

// A sprite bouncing as the program moves it, partly beyond the backdrop, between disturbances at random
// of what the window shows: fills, other pictures drawn or copied in place, part of the window repainted,
// the backdrop drawn anew, drawn into or loaded anew, the sprite's keying switched. Fresh rows send a box whole where the
// window shows the backdrop's pixels at its gaps, and its parts alone where anything else may show there.
TEST_P(FrameOutputTest, ABoxSentWholeShowsWhatDrawingEachOperationAtOnceShows)
{
    constexpr int kWindowWidth = 44, kWindowHeight = 33, kSpriteWidth = 6, kSpriteHeight = 4;
    const auto backdropColour = [](int x, int y) { return Shade(x * 6, y * 8, 40); };
    auto backdrop = Picture("backdrop", 40, 30, backdropColour);
    // Smaller than the backdrop, and as large as the window.
    auto other = Picture("other", 30, 25, [](int x, int y) { return Shade(250, x * 8, y * 9); });
    auto patch = Picture("patch", kWindowWidth, kWindowHeight, [](int x, int y) { return Shade(x * 5, 250, y * 7); });
    auto sprite = Picture("sprite", kSpriteWidth, kSpriteHeight,
                          [](int x, int y) { return (x + 2 * y) % 4 == 0 ? clBlue : Shade(9, 200, x * 30); });
    auto buffer = Picture("buffer", kSpriteWidth, kSpriteHeight, [](int, int) { return clBlue; });
    sprite->SetTransparentColor(clBlue);
    sprite->SetTransparent(true);
    const ScratchFolder folder("reloaded");
    WriteFile("smaller.bmp", BmpBuilder::Rgb24(30, 25, [](int x, int y) { return Shade(y * 9, 70, x * 8); }).Build());
    WriteFile("same.bmp", BmpBuilder::Rgb24(40, 30, backdropColour).Build());

    PixelBuffer eagerGrid(kWindowWidth, kWindowHeight, K);
    TCanvas eager(eagerGrid);
    TestOutput output(GetParam(), kWindowWidth, kWindowHeight);
    FrameCanvas frame(output.Kept(), output);
    const auto onBoth = [&](const std::function<void(TCanvas&)>& draw) {
        draw(eager);
        draw(frame.Canvas());
    };
    onBoth([&](TCanvas& window) { window.Draw(0, 0, backdrop.get()); });
    std::mt19937 random(20261220);
    const auto at = [&](int most) { return int(random() % unsigned(most)); };
    const TRect bufferRect = Rect(0, 0, kSpriteWidth, kSpriteHeight);
    int x = 0, y = 0, dx = 1, dy = 1, whole = 0, inParts = 0;
    for (int i = 0; i < 1500; ++i) {
        // Mostly by the sprite, where the next boxes have their gaps.
        const int left = at(2) == 0 ? at(kWindowWidth) : x + at(kSpriteWidth + 4) - 2;
        const int top = at(2) == 0 ? at(kWindowHeight) : y + at(kSpriteHeight + 4) - 2;
        const TRect some = Rect(left, top, left + 1 + at(3), top + 1 + at(2));
        std::string disturbance;
        switch (at(30)) {
        case 0:
            disturbance = "a fill";
            onBoth([&](TCanvas& window) { window.Fill(some, Shade(1, 2, 3)); });
            break;
        case 1: {
            disturbance = "another picture";
            const bool atOrigin = at(3) == 0;
            onBoth([&](TCanvas& window) { window.Draw(atOrigin ? 0 : some.Left - 4, atOrigin ? 0 : some.Top - 3, other.get()); });
            break;
        }
        case 2: {
            // As a repaint does: the background, then the backdrop, both clipped to the part.
            disturbance = "a repaint";
            const TRect inBackdrop = Intersect(some, Rect(0, 0, backdrop->Width(), backdrop->Height()));
            eager.Fill(some, clBtnFace);
            if (!inBackdrop.IsEmpty())
                eager.CopyRect(inBackdrop, backdrop->Canvas(), inBackdrop);
            frame.SetClip(std::span(&some, 1));
            frame.Canvas().Fill(Rect(0, 0, kWindowWidth, kWindowHeight), clBtnFace);
            frame.Canvas().Draw(0, 0, backdrop.get());
            frame.ClearClip();
            break;
        }
        case 3:
            disturbance = "the backdrop drawn";
            onBoth([&](TCanvas& window) { window.Draw(0, 0, backdrop.get()); });
            break;
        case 4:
            disturbance = "a fill of the backdrop";
            backdrop->Canvas()->Fill(some, Shade(200, 1, 1));
            break;
        case 5:
            disturbance = "the backdrop loaded";
            backdrop->LoadFromFile(at(2) == 0 ? "smaller.bmp" : "same.bmp");
            break;
        case 6:
            disturbance = "the keying switched";
            sprite->SetTransparent(!sprite->Transparent());
            break;
        case 7:
            disturbance = "a copy in place from another picture";
            onBoth([&](TCanvas& window) { window.CopyRect(some, patch->Canvas(), some); });
            break;
        case 8:
            disturbance = "another picture drawn over all";
            onBoth([&](TCanvas& window) { window.Draw(0, 0, patch.get()); });
            break;
        default:
            break;
        }
        // The program's frame: bounce, move, the old place's uncovered row and column, the compose.
        if (x + dx < 0 || x + dx + kSpriteWidth > kWindowWidth + 1)
            dx = -dx;
        if (y + dy < 0 || y + dy + kSpriteHeight > kWindowHeight + 1)
            dy = -dy;
        const TRect old = Rect(x, y, x + kSpriteWidth, y + kSpriteHeight);
        x += dx;
        y += dy;
        const int rowY = dy > 0 ? old.Top : old.Bottom - 1, columnX = dx > 0 ? old.Left : old.Right - 1;
        const std::array<TRect, 2> strips{Rect(old.Left, rowY, old.Right, rowY + 1),
                                          Rect(columnX, dy > 0 ? old.Top + 1 : old.Top, columnX + 1,
                                               dy > 0 ? old.Bottom : old.Bottom - 1)};
        const int shows = output.shows, parts = output.partsShown;
        onBoth([&](TCanvas& window) {
            for (const TRect& strip : strips)
                window.CopyRect(strip, backdrop->Canvas(), strip);
        });
        buffer->Canvas()->CopyRect(bufferRect, backdrop->Canvas(), Rect(x, y, x + kSpriteWidth, y + kSpriteHeight));
        buffer->Canvas()->Draw(0, 0, sprite.get());
        onBoth([&](TCanvas& window) { window.Draw(x, y, buffer.get()); });
        if (at(3) != 0) {
            output.rowsAtOnce = 1 + at(8);
            output.rowGap = std::size_t(at(3));
            frame.EndFrame();
            ASSERT_EQ(output.shown, eagerGrid) << "frame " << i << " after " << disturbance;
            if (output.shows > shows)
                ++(output.partsShown - parts == output.shows - shows ? whole : inParts);
        }
    }
    if (GetParam() == TestOutput::Memory::Shared) {
        EXPECT_GT(whole, 300);
        EXPECT_GT(inParts, 30);
    }
}

// Where the frame's surface keeps the window's pixels, a copy from them reads them as the operations before
// it left them: a fill the copy draws over entirely, and one below it, which the copy reads in a later
// band of rows than it writes.
TEST(FrameOutput, ACopyFromTheSurfaceReadsWhatTheFrameDrewBeforeIt)
{
    const std::array<TRect, 2> sources{Rect(2, 2, 12, 12), Rect(2, 20, 12, 30)};
    for (const TRect& source : sources) {
        Scene eager, framed(TestOutput::Memory::Surface);
        for (Scene* scene : {&eager, &framed}) {
            scene->surface.Fill(source, Shade(10, 200, 30));
            scene->surface.CopyRect(Rect(2, 2, 12, 12), &scene->surface, source);
        }
        EXPECT_EQ(framed.Shown(), eager.grid) << "copied from rows " << source.Top << " to " << source.Bottom;
    }
}

// The program's frame at the sizes of the shipped sprites' boxes, keyed and opaque: the strips the move
// uncovers copied from the backdrop, the backdrop under the new place copied into the buffer, the sprite
// drawn into it, the buffer drawn on the surface. A box of 65 pixels goes on from the block in one
// stream; one of 257, written on by its last operation, the buffer's draw, whose own pixels are the
// buffer's two pending operations drawn there.
struct ProgramFrameCase {
    std::string name;
    int spriteWidth, spriteHeight;
    bool keyed;
    TestOutput::Memory memory;
    int rowsAtOnce;
    std::size_t rowGap;
};

class ProgramFrameTest : public testing::TestWithParam<ProgramFrameCase> {};

TEST_P(ProgramFrameTest, ShowsWhatDrawingEachStepAtOnceShows)
{
    const ProgramFrameCase& c = GetParam();
    constexpr int kWindowWidth = 340, kWindowHeight = 300;
    auto backdrop = Picture("backdrop", 320, 290, [](int x, int y) { return Shade(x * 7, y * 3, x + y); });
    auto sprite = Picture("sprite", c.spriteWidth, c.spriteHeight,
                          [](int x, int y) { return (x * y) % 5 == 1 ? clBlue : Shade(255 - x, y, 90); });
    auto buffer = Picture("buffer", c.spriteWidth, c.spriteHeight, [](int, int) { return clBlue; });
    sprite->SetTransparentColor(clBlue);
    sprite->SetTransparent(c.keyed);

    PixelBuffer eagerGrid(kWindowWidth, kWindowHeight, K);
    TCanvas eager(eagerGrid);
    TestOutput output(c.memory, kWindowWidth, kWindowHeight);
    output.rowsAtOnce = c.rowsAtOnce;
    output.rowGap = c.rowGap;
    FrameCanvas frame(output.Kept(), output);
    // Where frame 11's box has its top-right corner, which no operation of that frame draws: not the
    // backdrop's pixel, so that box cannot go out whole.
    constexpr int kMarkedFrame = 11;
    const TRect mark = Rect(kMarkedFrame - 1 + c.spriteWidth, kMarkedFrame - 1, kMarkedFrame + c.spriteWidth, kMarkedFrame);
    for (TCanvas* window : {&eager, &frame.Canvas()}) {
        window->Draw(0, 0, backdrop.get());
        window->Fill(mark, RGB(1, 2, 3));
    }
    const TRect bufferRect = Rect(0, 0, c.spriteWidth, c.spriteHeight);
    for (int x = 0; x < 24; ++x) {
        const int shows = output.shows, parts = output.partsShown;
        // Down and to the right: the old place's top row and left column are uncovered.
        const int y = x;
        const std::array<TRect, 2> strips{Rect(x - 1, y - 1, x - 1 + c.spriteWidth, y),
                                          Rect(x - 1, y, x, y - 1 + c.spriteHeight)};
        const TRect place = Rect(x, y, x + c.spriteWidth, y + c.spriteHeight);
        for (TCanvas* window : {&eager, &frame.Canvas()}) {
            for (const TRect& strip : strips)
                window->CopyRect(strip, backdrop->Canvas(), strip);
            buffer->Canvas()->CopyRect(bufferRect, backdrop->Canvas(), place);
            buffer->Canvas()->Draw(0, 0, sprite.get());
            window->Draw(x, y, buffer.get());
        }
        frame.EndFrame();
        ASSERT_EQ(output.shown, eagerGrid) << "frame " << x;
        // From fresh rows the box's corners go out from the backdrop, which the window shows there, but
        // for the marked one; a surface's rows show the parts drawn.
        if (c.memory == TestOutput::Memory::Shared && x > 0) {
            EXPECT_EQ(output.partsShown - parts == output.shows - shows, x != kMarkedFrame) << "frame " << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Memories, FrameOutputTest,
                         testing::Values(TestOutput::Memory::Surface, TestOutput::Memory::Shared),
                         [](const testing::TestParamInfo<TestOutput::Memory>& row) {
                             return row.param == TestOutput::Memory::Surface ? "Surface" : "Shared";
                         });

INSTANTIATE_TEST_SUITE_P(
    Sprites, ProgramFrameTest,
    testing::Values(ProgramFrameCase{"NormalKeyedShared", 64, 48, true, TestOutput::Memory::Shared, 1000, 0},
                    ProgramFrameCase{"NormalOpaqueShared", 64, 48, false, TestOutput::Memory::Shared, 1000, 0},
                    ProgramFrameCase{"LargeKeyedShared", 256, 256, true, TestOutput::Memory::Shared, 1000, 0},
                    ProgramFrameCase{"LargeOpaqueShared", 256, 256, false, TestOutput::Memory::Shared, 1000, 0},
                    ProgramFrameCase{"LargeKeyedSharedInBandsApart", 256, 256, true, TestOutput::Memory::Shared, 40, 5},
                    ProgramFrameCase{"NormalKeyedSurface", 64, 48, true, TestOutput::Memory::Surface, 0, 0},
                    ProgramFrameCase{"LargeKeyedSurface", 256, 256, true, TestOutput::Memory::Surface, 0, 0}),
    [](const testing::TestParamInfo<ProgramFrameCase>& row) { return row.param.name; });

} // namespace
