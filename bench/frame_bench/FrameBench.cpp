// The pixel work of one frame through the project's drawing surfaces, for each shipped sprite keyed and
// opaque, beside plain memcpy of the same rows: how far the surfaces are from moving bytes. The
// benchmark's own time is that of a chunk of each; the counters give each frame's time and the ratio.
#include "Bitmap.h"
#include "Canvas.h"
#include "SpriteMotion.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

namespace {

// A maximized window on a 1280x1024 screen: the outer size bounds the bounce; the client area, under the
// window manager's title bar and the menu bar, is the surface the frame draws on.
constexpr int kOuterWidth = 1280, kOuterHeight = 1024;
constexpr int kClientWidth = 1280, kClientHeight = 980;

std::string Asset(const char* fileName)
{
    return std::string(FRAMOLUX_ASSET_DIR) + "/" + fileName;
}

// The frame as the program draws it: strips restored, the backdrop composed under the sprite's new place,
// the sprite drawn into the buffer, the buffer drawn to the window.
class CanvasFrame {
public:
    CanvasFrame(const char* spriteFile, bool transparent) : window_(kClientWidth, kClientHeight, 0), windowCanvas_(window_)
    {
        backdrop_.LoadFromFile(Asset("blu.bmp"));
        sprite_.LoadFromFile(Asset(spriteFile));
        sprite_.SetTransparentColor(clBlue);
        sprite_.SetTransparent(transparent);
        buffer_.LoadFromFile(Asset(spriteFile));
        bufferRect_ = Rect(0, 0, buffer_.Width(), buffer_.Height());
        windowCanvas_.Draw(0, 0, &backdrop_);
    }

    void Draw()
    {
        const int w = sprite_.Width(), h = sprite_.Height();
        for (const TRect& strip : motion_.Advance(kOuterWidth, kOuterHeight, w, h))
            windowCanvas_.CopyRect(strip, backdrop_.Canvas(), strip);
        const TRect place = Rect(motion_.X(), motion_.Y(), motion_.X() + w, motion_.Y() + h);
        buffer_.Canvas()->CopyRect(bufferRect_, backdrop_.Canvas(), place);
        buffer_.Canvas()->Draw(0, 0, &sprite_);
        windowCanvas_.Draw(motion_.X(), motion_.Y(), &buffer_);
    }

    const Pixel* Result() const { return window_.Data(); }

private:
    TBitmap backdrop_, sprite_, buffer_;
    TRect bufferRect_;
    PixelBuffer window_;
    TCanvas windowCanvas_;
    SpriteMotion motion_;
};

// The same rows moved with memcpy alone: the floor for the frame's memory traffic.
class MemcpyFrame {
public:
    explicit MemcpyFrame(const char* spriteFile) : window_(kClientWidth, kClientHeight, 0)
    {
        TBitmap picture;
        picture.LoadFromFile(Asset("blu.bmp"));
        backdrop_ = picture.Pixels();
        picture.LoadFromFile(Asset(spriteFile));
        sprite_ = picture.Pixels();
        buffer_ = sprite_;
    }

    void Draw()
    {
        const int w = sprite_.Width(), h = sprite_.Height();
        for (const TRect& strip : motion_.Advance(kOuterWidth, kOuterHeight, w, h))
            CopyRows(window_, strip.Left, strip.Top, backdrop_, strip);
        const TRect place = Rect(motion_.X(), motion_.Y(), motion_.X() + w, motion_.Y() + h);
        CopyRows(buffer_, 0, 0, backdrop_, place);
        CopyRows(buffer_, 0, 0, sprite_, Rect(0, 0, w, h));
        CopyRows(window_, place.Left, place.Top, buffer_, Rect(0, 0, w, h));
    }

    const Pixel* Result() const { return window_.Data(); }

private:
    // Copies the source rectangle to (x, y) of the target, cut where it leaves the target or the source.
    static void CopyRows(PixelBuffer& target, int x, int y, const PixelBuffer& source, const TRect& rect)
    {
        const int width = std::min({int(rect.Width()), target.Width() - x, source.Width() - rect.Left});
        const int height = std::min({int(rect.Height()), target.Height() - y, source.Height() - rect.Top});
        for (int row = 0; row < height; ++row)
            std::memcpy(target.Row(y + row) + x, source.Row(rect.Top + row) + rect.Left,
                        std::size_t(std::max(width, 0)) * sizeof(Pixel));
    }

    PixelBuffer backdrop_, sprite_, buffer_, window_;
    SpriteMotion motion_;
};

using Clock = std::chrono::steady_clock;

// Frames drawn between two clock readings: enough that reading the clock costs nothing in comparison.
constexpr int kFramesPerChunk = 64;

// A chunk of frames whose pixels the optimiser must assume are read; the time they took.
template <typename Frame>
Clock::duration DrawChunk(Frame& frame)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kFramesPerChunk; ++i) {
        frame.Draw();
        benchmark::DoNotOptimize(frame.Result());
        benchmark::ClobberMemory();
    }
    return Clock::now() - start;
}

// Alternates chunks of canvas frames and memcpy frames, so that both figures, and their ratio, come from
// the same stretch of time: on a machine shared with other work, the load changes within a run.
void BM_Frame(benchmark::State& state, const char* spriteFile, bool transparent)
{
    CanvasFrame frame(spriteFile, transparent);
    MemcpyFrame copy(spriteFile);
    Clock::duration canvasTime{}, memcpyTime{};
    for (auto _ : state) {
        canvasTime += DrawChunk(frame);
        memcpyTime += DrawChunk(copy);
    }
    const double frames = double(state.iterations()) * kFramesPerChunk;
    const double canvasNs = std::chrono::duration<double, std::nano>(canvasTime).count() / frames;
    const double memcpyNs = std::chrono::duration<double, std::nano>(memcpyTime).count() / frames;
    state.counters["frame_ns"] = canvasNs;
    state.counters["memcpy_ns"] = memcpyNs;
    state.counters["ratio"] = canvasNs / memcpyNs;
}

BENCHMARK_CAPTURE(BM_Frame, figlo3_keyed, "figlo3.bmp", true);
BENCHMARK_CAPTURE(BM_Frame, figlo3_opaque, "figlo3.bmp", false);
BENCHMARK_CAPTURE(BM_Frame, figlo2_keyed, "figlo2.bmp", true);
BENCHMARK_CAPTURE(BM_Frame, figlo2_opaque, "figlo2.bmp", false);
BENCHMARK_CAPTURE(BM_Frame, figlo_keyed, "figlo.bmp", true);
BENCHMARK_CAPTURE(BM_Frame, figlo_opaque, "figlo.bmp", false);

} // namespace

BENCHMARK_MAIN();
