// The pixel work of one frame as the program's window does it, beside memcpy of the same rows.
//
// For each shipped sprite keyed and opaque: how far the canvases and the composer are from moving bytes.
// The window's frame goes into rows handed out as the shared-memory presenter hands them out, without the
// X server. The benchmark's own time is that of a chunk of each; the counters give each frame's time and
// the ratio.
#include "Bitmap.h"
#include "Canvas.h"
#include "FrameCanvas.h"
#include "SpriteMotion.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

// A maximized window on a 1280x1024 screen: the outer size bounds the bounce; the client area, under the
// window manager's title bar and the menu bar, is the surface the frame draws on.
constexpr int kOuterWidth = 1280, kOuterHeight = 1024;
constexpr int kClientWidth = 1280, kClientHeight = 980;

std::string Asset(const char* fileName)
{
    return std::string(FRAMOLUX_ASSET_DIR) + "/" + fileName;
}

// Rows as the shared-memory presenter hands them out: fresh memory from a ring of chunks of the same
// size, bands of up to half the ring, each band's rows one after the other, on 64-byte boundaries, a band
// that does not fit in the rest of a chunk from the next one on. Showing a part only counts its pixels:
// the X server's copy is no part of the pixel work.
class RingRows final : public FrameOutput {
public:
    RingRows() : memory_(kChunkPixels * kChunks + kAlignPixels) {}

    TRect Area() const override { return TRect{0, 0, kClientWidth, kClientHeight}; }
    FrameRows Rows(const TRect& box) override
    {
        const auto width = std::size_t(box.Width());
        const auto count = std::min(kChunkPixels * (kChunks / 2) / width, std::size_t(box.Height()));
        const std::size_t taken = (width * count + kAlignPixels - 1) / kAlignPixels * kAlignPixels;
        const std::size_t inChunk = used_ % kChunkPixels;
        if (inChunk != 0 && inChunk + taken > kChunkPixels)
            used_ += kChunkPixels - inChunk;
        if (used_ + taken > kChunkPixels * kChunks)
            used_ = 0;
        Pixel* room = Aligned() + used_;
        used_ += taken;
        return FrameRows{room, width, int(count), false};
    }
    void Show(const FrameRows&, const TRect&, std::span<const TRect> parts) override
    {
        for (const TRect& part : parts)
            shownPixels += part.Width() * part.Height();
    }

    std::int64_t shownPixels = 0;

private:
    static constexpr std::size_t kChunkPixels = (std::size_t{2} << 20) / sizeof(Pixel);
    static constexpr std::size_t kChunks = 8;
    static constexpr std::size_t kAlignPixels = 64 / sizeof(Pixel);

    Pixel* Aligned()
    {
        const auto address = reinterpret_cast<std::uintptr_t>(memory_.data());
        return memory_.data() + (64 - address % 64) % 64 / sizeof(Pixel);
    }

    std::vector<Pixel> memory_;
    std::size_t used_ = 0;
};

// The frame as the program draws it: strips restored, the backdrop composed under the sprite's new place,
// the sprite drawn into the buffer, the buffer drawn to the window; then the frame's end.
class CanvasFrame {
public:
    CanvasFrame(const char* spriteFile, bool transparent) : window_(kept_, rows_)
    {
        backdrop_.LoadFromFile(Asset("blu.bmp"));
        sprite_.LoadFromFile(Asset(spriteFile));
        sprite_.SetTransparentColor(clBlue);
        sprite_.SetTransparent(transparent);
        buffer_.LoadFromFile(Asset(spriteFile));
        bufferRect_ = Rect(0, 0, buffer_.Width(), buffer_.Height());
        window_.Canvas().Draw(0, 0, &backdrop_);
        window_.EndFrame();
    }

    void Draw()
    {
        TCanvas& window = window_.Canvas();
        const int w = sprite_.Width(), h = sprite_.Height();
        for (const TRect& strip : motion_.Advance(kOuterWidth, kOuterHeight, w, h))
            window.CopyRect(strip, backdrop_.Canvas(), strip);
        const TRect place = Rect(motion_.X(), motion_.Y(), motion_.X() + w, motion_.Y() + h);
        buffer_.Canvas()->CopyRect(bufferRect_, backdrop_.Canvas(), place);
        buffer_.Canvas()->Draw(0, 0, &sprite_);
        window.Draw(motion_.X(), motion_.Y(), &buffer_);
        window_.EndFrame();
    }

    const std::int64_t* Result() const { return &rows_.shownPixels; }

private:
    TBitmap backdrop_, sprite_, buffer_;
    TRect bufferRect_;
    // The window keeps no pixels of its own: the X server would.
    PixelBuffer kept_;
    RingRows rows_;
    FrameCanvas window_;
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
