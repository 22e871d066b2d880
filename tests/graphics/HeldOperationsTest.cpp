// A picture's canvas holds its operations until its pixels are read, and a reader brings up to date only
// the rows it reads. Whatever the order of operations and reads, every picture and every surface must
// show what drawing each operation at once gives: the same operations, run once with every picture read
// after each one and once with no read until the end, must leave the same pixels everywhere. A window's
// surface holds a frame's operations too, and has them drawn into rows that go on to the window system,
// where the last operation may send the rows itself: the rows must be those drawn plainly.
#include "Bitmap.h"
#include "Canvas.h"
#include "HeldDrawing.h"

#include "BmpBuilder.h"
#include "PixelFixtures.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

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

// Pictures taller than a band of rows drawn together, so that reads cut held operations into bands.
constexpr int kWidth = 10, kHeight = 37;
constexpr int kBackdropWidth = 24, kBackdropHeight = 41;
constexpr int kSurfaceWidth = 24, kSurfaceHeight = 30;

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

// A surface that holds its operations as a window's does until the end of its frame (anything that
// reads it, or changes what they read, ends the frame), then draws the frame's box in bands of rows as
// the window system's memory gets it: once plainly, and once into rows that go onward, which the last
// operation may send itself. It shows the cover of the plain rows, as the window system shows a frame.
class FrameSurface final : public TCanvas {
public:
    explicit FrameSurface(PixelBuffer& grid) : TCanvas(grid) {}

    void CarryOutHeld() override
    {
        if (held_.Empty())
            return;
        const DrawnArea& area = held_.Area();
        const TRect& box = area.box;
        const auto width = std::size_t(box.Width());
        const PixelTarget grid = GridTarget();
        // The rows start as the surface shows them, so that a keyed draw leaves what is there.
        std::vector<Pixel> plain(width * std::size_t(box.Height()));
        for (int y = box.Top; y < box.Bottom; ++y)
            std::copy_n(grid.At(box.Left, y), width, plain.begin() + std::ptrdiff_t(std::size_t(y - box.Top) * width));
        const std::vector<Pixel> shown = plain;
        std::vector<Pixel> onwardRows(plain.size(), 0x12345678);
        std::vector<Pixel> staging;
        for (int top = box.Top; top < box.Bottom; top += rowsPerBand) {
            const TRect band{box.Left, top, box.Right, std::min(top + rowsPerBand, box.Bottom)};
            const std::size_t offset = std::size_t(top - box.Top) * width;
            PerformInOrder(held_.Operations(), held_.Parts(), PixelTarget{plain.data() + offset, width, band}, band,
                           0, 0);
            staging.assign(shown.begin() + std::ptrdiff_t(offset),
                           shown.begin() + std::ptrdiff_t(offset + width * std::size_t(band.Height())));
            OnwardRows onward{onwardRows.data() + offset};
            PerformInOrder(held_.Operations(), held_.Parts(), PixelTarget{staging.data(), width, band, &onward}, band,
                           0, 0);
            if (onward.sent)
                ++bandsSentByTheirLastOperation;
            else
                std::copy(staging.begin(), staging.end(), onwardRows.begin() + std::ptrdiff_t(offset));
        }
        if (onwardRows != plain)
            ++framesSentOtherwise;
        const std::span<const TRect> cover = area.coverCount > 0 ? area.Cover() : std::span(&box, 1);
        for (const TRect& rect : cover)
            for (int y = rect.Top; y < rect.Bottom; ++y)
                std::copy_n(plain.data() + std::size_t(y - box.Top) * width + std::size_t(rect.Left - box.Left),
                            rect.Width(), grid.At(rect.Left, y));
        held_.Clear();
        StopHolding();
    }

    int rowsPerBand = 5;
    int bandsSentByTheirLastOperation = 0;
    int framesSentOtherwise = 0;

protected:
    bool Hold(const CanvasOperation& operation, const TRect& part) override
    {
        BecomeHolder();
        if (!held_.Hold(operation, part)) {
            CarryOutHeld();
            BecomeHolder();
            held_.Hold(operation, part);
        }
        return true;
    }
    bool HeldReads(const PixelBuffer& pixels) const override { return held_.Reads(pixels); }

private:
    HeldDrawing held_;
};

// A backdrop, a sprite keyed on blue, two buffers, and a surface: a plain one that holds nothing, as a
// window's would be without a window system, or one that holds its frames.
struct Scene {
    explicit Scene(bool framed = false)
        : backdrop(Picture("backdrop", kBackdropWidth, kBackdropHeight, [](int x, int y) { return Shade(x * 9, y * 6, 77); })),
          sprite(Picture("sprite", kWidth, kHeight,
                         [](int x, int y) { return (x + y) % 3 == 0 ? clBlue : Shade(200, x * 20, y * 5); })),
          buffer(Picture("buffer", kWidth, kHeight, [](int x, int y) { return Shade(x, y, 1); })),
          second(Picture("second", kWidth, kHeight, [](int x, int y) { return Shade(y, x, 2); })),
          grid(kSurfaceWidth, kSurfaceHeight, K),
          surfaceOwner(framed ? std::unique_ptr<TCanvas>(std::make_unique<FrameSurface>(grid))
                              : std::make_unique<TCanvas>(grid)),
          surface(*surfaceOwner)
    {
        sprite->SetTransparentColor(clBlue);
        sprite->SetTransparent(true);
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

    std::unique_ptr<TBitmap> backdrop, sprite, buffer, second;
    PixelBuffer grid;
    std::unique_ptr<TCanvas> surfaceOwner;
    TCanvas& surface;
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

// The random operations on a surface that holds its frames, each frame ended at random and drawn in
// bands of a random height.
TEST(HeldOperations, RowsSentOnwardByAFramesLastOperationAreThoseDrawnPlainly)
{
    Scene eager, framed(true);
    auto& frames = static_cast<FrameSurface&>(framed.surface);
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> coordinate(-6, 44);
    for (int i = 0; i < 2000; ++i) {
        // Sources are pictures only: a window's pixels are the window system's.
        Step step{{int(random() % 6), int(random() % 5), coordinate(random), coordinate(random), coordinate(random),
                   coordinate(random), int(random() % 4), coordinate(random)}};
        step.ApplyTo(eager);
        step.ApplyTo(framed);
        if (random() % 4 == 0) {
            frames.rowsPerBand = 1 + int(random() % 8);
            framed.surface.Pixels();
            ASSERT_EQ(framed.grid, eager.grid) << "the surface after step " << i << ": " << step.Describe();
        }
    }
    EXPECT_EQ(frames.framesSentOtherwise, 0);
    EXPECT_GT(frames.bandsSentByTheirLastOperation, 100);
}

// The frame's own order and what may come between its steps: the buffer composed from the backdrop and
// the sprite (once with a fill over part of it), then drawn or copied onto a surface that shows only part
// of it, or keyed; the pictures it reads changed, or the buffer loaded anew, before it is read. On a
// surface that holds its frames too.
TEST(HeldOperations, AFrameSeesThePicturesAsTheyWereWhenItDrewThem)
{
    const TRect all = Rect(0, 0, kWidth, kHeight);
    const auto frames = [&](Scene& scene, const std::function<void()>& afterEach) {
        const auto compose = [&](int x, int y) {
            scene.buffer->Canvas()->CopyRect(all, scene.backdrop->Canvas(), Rect(x, y, x + kWidth, y + kHeight));
            afterEach();
            scene.buffer->Canvas()->Draw(0, 0, scene.sprite.get());
            afterEach();
        };
        compose(1, 2);
        scene.buffer->Canvas()->Fill(Rect(2, 3, 6, 33), Shade(5, 6, 7)); // held behind the compose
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
        scene.surface.Draw(0, 0, scene.buffer.get());
        scene.surface.Draw(13, -7, scene.buffer.get());
        compose(0, 0);
        const ScratchFolder folder("load");
        WriteFile("loaded.bmp", BmpBuilder::Rgb24(3, 2, [](int x, int y) { return Shade(x, y, 200); }).Build());
        scene.buffer->LoadFromFile("loaded.bmp");
        scene.surface.Draw(0, 0, scene.buffer.get());
    };
    Scene held, eager, framed(true);
    frames(held, [] {});
    frames(eager, [&] { eager.ReadAll(); });
    frames(framed, [] {});
    framed.surface.Pixels();
    EXPECT_EQ(held.grid, eager.grid);
    EXPECT_EQ(framed.grid, eager.grid) << "the surface that holds its frames";
    EXPECT_EQ(static_cast<FrameSurface&>(framed.surface).framesSentOtherwise, 0);
    EXPECT_EQ(held.buffer->Pixels(), eager.buffer->Pixels());
    EXPECT_EQ(held.buffer->Width(), 3) << "the loaded picture, with nothing of before drawn over it";
}

} // namespace
