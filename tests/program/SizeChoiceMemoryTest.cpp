// A size choice that runs out of memory: each picture stays whole and the animation goes on.
#include "AllocationHook.h"
#include "ProgramFixture.h"

#include <QAction>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using SizeChoiceMemoryTest = ProgramTest;

// Larger than any message box's pixels, so that memory running out at this size still lets the box show.
constexpr int kLargeWidth = 400, kLargeHeight = 300;
constexpr std::size_t kLargePixelBytes = std::size_t(kLargeWidth) * kLargeHeight * sizeof(Pixel);
constexpr int kFramesWatched = 10;
// Far more than a choice makes (the sprite's pixels and mask, the buffer's pixels).
constexpr int kMostLargeAllocations = 20;

// What a keyed draw of the picture leaves on white: its mask must match its pixels.
std::vector<Pixel> DrawnOnWhite(const TBitmap& picture)
{
    PixelBuffer grid(picture.Width(), picture.Height(), PixelOf(RGB(255, 255, 255)));
    TCanvas(grid).Draw(0, 0, &picture);
    return std::vector<Pixel>(grid.Data(), grid.Data() + grid.Width() * grid.Height());
}

std::vector<Pixel> KeyedOnWhite(const PixelBuffer& pixels)
{
    std::vector<Pixel> drawn(pixels.Data(), pixels.Data() + pixels.Width() * pixels.Height());
    for (Pixel& p : drawn)
        if (p == PixelOf(clBlue))
            p = PixelOf(RGB(255, 255, 255));
    return drawn;
}

// Memory runs out at each large allocation of choosing the large sprite in turn, from its first on,
// while the animation runs. The choice follows its steps up to the load that fails: with the sprite's
// load failing nothing changes; with the buffer's, the sprite is new while the buffer and BufferRect
// stay as they were and the animation goes on unrestarted. Either way each picture is whole, one box
// reports it, and the frames that follow, memory still short, go on without another.
TEST_F(SizeChoiceMemoryTest, EachPictureStaysWholeAndTheAnimationGoesOn)
{
    WriteSprite("figlo.bmp", kLargeWidth, kLargeHeight);
    StartProgram();
    ShowWindow();
    TBitmap normal, large;
    normal.LoadFromFile("figlo2.bmp");
    large.LoadFromFile("figlo.bmp");
    const TRect normalRect = Rect(0, 0, normal.Width(), normal.Height());

    std::set<std::string> statesAfterFailure;
    std::optional<FailingAllocations> shortOfMemory;
    std::size_t refusedBefore = 0;
    int failingAllocation = 0;
    int framesSinceChoice = -1;
    std::size_t boxesAfterChoice = 0;
    bool finished = false;
    Animate(1'000'000, [&](int) {
        if (framesSinceChoice >= 0 && ++framesSinceChoice < kFramesWatched)
            return;
        if (framesSinceChoice == kFramesWatched) {
            const bool failed = FailingAllocations::Refused() > refusedBefore;
            shortOfMemory.reset();
            EXPECT_EQ(boxes_->boxes.size(), boxesAfterChoice) << "allocation " << failingAllocation;
            EXPECT_EQ(DrawnOnWhite(*Sprite), KeyedOnWhite(Sprite->Pixels())) << failingAllocation;
            if (!failed || failingAllocation > kMostLargeAllocations) {
                finished = true;
                PressKey(Qt::Key_Return);
                return;
            }
            ToolkitAccess::Action(*Form1->normalBitmap).trigger(); // with memory back, the normal size recovers
            framesSinceChoice = -1;
            return;
        }
        ++failingAllocation;
        const std::size_t boxesBefore = boxes_->boxes.size();
        const std::pair<int, int> positionBefore(SpriteX, SpriteY);
        refusedBefore = FailingAllocations::Refused();
        shortOfMemory.emplace(kLargePixelBytes, std::size_t(failingAllocation - 1));
        ToolkitAccess::Action(*Form1->largeBitmap).trigger();
        boxesAfterChoice = boxes_->boxes.size();
        framesSinceChoice = 0;

        const bool spriteIsNew = Sprite->Width() == kLargeWidth;
        EXPECT_EQ(Sprite->Pixels(), spriteIsNew ? large.Pixels() : normal.Pixels()) << failingAllocation;
        if (FailingAllocations::Refused() == refusedBefore) {
            EXPECT_EQ(boxesAfterChoice, boxesBefore);
            EXPECT_EQ(BufferRect, Rect(0, 0, kLargeWidth, kLargeHeight));
            return;
        }
        ASSERT_EQ(boxesAfterChoice, boxesBefore + 1) << failingAllocation;
        EXPECT_EQ(boxes_->boxes.back().text, "Out of memory.");
        EXPECT_EQ(std::pair(SpriteBuffer->Width(), SpriteBuffer->Height()), std::pair(normal.Width(), normal.Height()))
            << failingAllocation;
        EXPECT_EQ(BufferRect, normalRect) << failingAllocation;
        EXPECT_EQ(std::pair(SpriteX, SpriteY), positionBefore) << "restarted with allocation " << failingAllocation;
        statesAfterFailure.insert(spriteIsNew ? "sprite new, buffer kept" : "both kept");
    });
    shortOfMemory.reset();
    EXPECT_TRUE(finished) << "the animation stopped with allocation " << failingAllocation << " failing";
    EXPECT_LE(failingAllocation, kMostLargeAllocations) << "a choice that never stops allocating";
    EXPECT_EQ(statesAfterFailure, (std::set<std::string>{"both kept", "sprite new, buffer kept"}));
}

} // namespace
